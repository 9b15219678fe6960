#!/usr/bin/env bash
# A sharded sweep run as a Slurm job array on a one-node cluster of the
# test's own (munge, slurmctld and slurmd on loopback, configured in a
# temporary folder, all stopped at the end), then merged: the result must be
# the one-machine sweep, byte for byte.
#   slurm-sweep-test.sh LAB
# Exits 77 (skipped) where a cluster cannot be started: not root, or no
# Slurm installed.
set -euo pipefail
lab=$(realpath "$1")
if [ "$(id -u)" != 0 ] || ! command -v slurmctld >/dev/null; then
  echo "skipped: a one-node Slurm cluster needs root and slurm-wlm"
  exit 77
fi

folder=$(mktemp -d)
pids=()
stop() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
  done
  rm -rf "$folder"
}
trap stop EXIT
cd "$folder"
mkdir state spool log

# A free port on loopback: nothing answers there.
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
}
daemon_pid() {  # waits for the daemon's pid file, prints the pid
  for _ in $(seq 100); do
    if [ -s "$1" ]; then
      cat "$1"
      return
    fi
    sleep 0.1
  done
  echo "no $1; log:" >&2
  cat log/* >&2 || true
  exit 1
}

mungekey --create --keyfile="$folder/munge.key"
chmod 600 munge.key
munged --force --socket="$folder/munge.socket" --key-file="$folder/munge.key" \
  --log-file="$folder/log/munged.log" --pid-file="$folder/munged.pid" \
  --seed-file="$folder/munged.seed"
pids+=("$(daemon_pid munged.pid)")

node=$(hostname -s)
controller_port=$(free_port)
node_port=$(free_port)
cat > slurm.conf <<EOF
ClusterName=tolvanetest
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$controller_port
SlurmdPort=$node_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$folder/munge.socket
CredType=cred/munge
StateSaveLocation=$folder/state
SlurmdSpoolDir=$folder/spool
SlurmctldPidFile=$folder/slurmctld.pid
SlurmdPidFile=$folder/slurmd.pid
SlurmctldLogFile=$folder/log/slurmctld.log
SlurmdLogFile=$folder/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
NodeName=$node NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=test Nodes=ALL Default=YES MaxTime=10 State=UP
EOF
export SLURM_CONF=$folder/slurm.conf
slurmctld -i
pids+=("$(daemon_pid slurmctld.pid)")
slurmd
pids+=("$(daemon_pid slurmd.pid)")
for _ in $(seq 100); do
  if sinfo --noheader --format=%t 2>/dev/null | grep -q idle; then break; fi
  sleep 0.2
done

# The job array of the README: one shard per task, --jobs from the CPUs
# Slurm gives the task.
sweep=(sweep --slider 0..10 --seeds 1..6 --generations 40 --every 10)
cat > job.sh <<'EOF'
#!/usr/bin/env bash
#SBATCH --cpus-per-task=1
exec "$LAB" "${SWEEP[@]}" --jobs "${SLURM_CPUS_PER_TASK:-1}" \
  --shard "$SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT" \
  --csv "part-$SLURM_ARRAY_TASK_ID.csv" --steps "steps-$SLURM_ARRAY_TASK_ID.csv"
EOF
# An array cannot be exported: job.sh gets the sweep's words spelled out.
sed -i "s|\"\${SWEEP\[@\]}\"|${sweep[*]}|" job.sh
LAB=$lab timeout 300 sbatch --wait --array=0-3 --chdir="$folder" \
  --output="$folder/log/task-%a.out" --export=ALL,LAB="$lab" job.sh

"$lab" merge --out merged.csv part-0.csv part-1.csv part-2.csv part-3.csv
"$lab" merge --out merged-steps.csv steps-{0,1,2,3}.csv
"$lab" "${sweep[@]}" --jobs 1 --csv whole.csv --steps whole-steps.csv
cmp merged.csv whole.csv
cmp merged-steps.csv whole-steps.csv
echo "merged shards of the Slurm job array equal the one-machine sweep"

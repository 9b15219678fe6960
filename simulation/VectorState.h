#pragma once

// Marks the upper halves of the processor's wide vector registers unused.
// Code that the run loop does not control (event handlers, libraries) can
// leave them in use; the rule's baseline vector code then runs several times
// slower until they are cleared. Call after any such code, before the rule.
// Costs a cycle on processors with those registers, nothing elsewhere.
void ClearUpperVectorState();

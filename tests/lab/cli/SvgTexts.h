/*
 * Reads an SVG file in one pass and returns its text elements' contents, so that tests can compare
 * wording without the markup.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <string>
#include <vector>

// The texts an SVG draws, in order, each with its spaces made single.
inline std::vector<std::string> TextsOf(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QXmlStreamReader svg(&file);
  std::vector<std::string> texts;
  while (!svg.atEnd()) {
    svg.readNext();
    if (svg.isStartElement() && svg.name() == QLatin1String("text")) {
      const QString text =
          svg.readElementText(QXmlStreamReader::IncludeChildElements)
              .simplified();
      if (!text.isEmpty()) {
        texts.push_back(text.toStdString());
      }
    }
  }
  // A parse error also ends the loop, so this check tells a broken file from one read through.
  EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
  return texts;
}

// manovo2-convert has no Qt: its English for the core's messages is a table
// of its own. It must say what the window's English catalogue says.
#include <gtest/gtest.h>

#include <QTranslator>

#include <string>
#include <string_view>

#include "app/convert_texts.h"
#include "core/conversion_error.h"
#include "core/core_texts.h"
#include "core/translatable.h"

namespace manovo2 {
namespace {

TEST(ConverterTexts, EnglishAsTheWindowsCatalogueHasIt) {
  QTranslator catalogue;
  ASSERT_TRUE(catalogue.load(QStringLiteral(":/i18n/manovo2_en.qm")));
  for (std::string_view marked : {kInvalidFormatMessage, kMissingArgumentMessage, kNotAnIntegerMessage,
                                  kNotAFloatMessage, kNotANumberTail}) {
    const std::string source(marked);
    const QString english = catalogue.translate(kTextContext, source.c_str());
    ASSERT_FALSE(english.isEmpty()) << source;
    EXPECT_EQ(InLanguage(source, MessageLanguage::kEnglish), english.toStdString()) << source;
  }
}

}  // namespace
}  // namespace manovo2

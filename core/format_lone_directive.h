// The field text for a format that is one g or e directive alone, as both
// default formats are, written in one go: no padding for the trim to take
// off again, and the exponent written once in the field's own style rather
// than in the directive's and then rewritten.
#pragma once

#include <string>

#include "core/format_program.h"
#include "core/format_value.h"

namespace manovo2 {

// The directive of `format` when the direct writer below gives the same
// text as the general expansion, rewrite and trim; null otherwise (other
// letters, literal text, a left-justified exponent style, a decimal mark
// holding "E" in the exponent style).
const FormatDirective* DirectlyWritable(const FormatProgram& format, const DisplayOptions& options,
                                        const NumberLocale& locale);

// The field text of `value` under that directive.
std::string FormatLoneDirective(const FormatDirective& directive, const Extended& value, const DisplayOptions& options,
                                const NumberLocale& locale);

}  // namespace manovo2

// Escaping of text for the XML export. Every text is made well-formed XML
// 1.0 content: markup characters become entity references, a character that
// XML does not allow (control characters other than tab, line feed and
// carriage return, U+FFFE, U+FFFF) and any byte that is not part of
// well-formed UTF-8 become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace tagwr {

// Element text. " & ' < > become &quot; &amp; &apos; &lt; &gt;. In a
// multi-line field a carriage return or line feed becomes the marker
// "<br/>", and one more carriage return or line feed right after it belongs
// to the same marker (CR LF, LF CR, LF LF and CR CR each give one). Outside
// multi-line fields a line feed stays as it is and a carriage return is
// written "&#13;", so that a parser hands back the same bytes.
std::string xmlElementText(std::string_view utf8, bool multiLine);

// Attribute value: as element text without line-break markers; tab, line
// feed and carriage return are written as character references, which
// attribute-value normalisation leaves alone.
std::string xmlAttributeText(std::string_view utf8);

}  // namespace tagwr

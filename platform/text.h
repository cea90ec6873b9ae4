#pragma once
// Texts between the program's byte strings and the window framework's strings.  The program's
// own texts are UTF-8; data texts (codes, response texts) are byte strings that may come from
// an older database in Windows-1251.  A control shows bytes decoded as UTF-8 when they are
// valid UTF-8 and as Windows-1251 otherwise, and gives back UTF-8.

#include <QString>

#include <string>
#include <string_view>

namespace veskarin {

QString FromBytes(std::string_view bytes);
std::string ToBytes(const QString& text);

// "\r\n" (and a lone "\r") become "\n", as a multi-line control keeps its lines.
QString ToControlLines(const QString& text);
// "\n" becomes "\r\n", as the program's texts end their lines.
QString FromControlLines(const QString& text);

}  // namespace veskarin

/*
 * Converts encodings and line ends between byte strings and QString.
 */
#include "platform/text.h"

#include "formats/text_encoding.h"

namespace veskarin {

QString FromBytes(std::string_view bytes) { return QString::fromStdString(TextAsUtf8(bytes)); }

std::string ToBytes(const QString& text) { return text.toUtf8().toStdString(); }

QString ToControlLines(const QString& text) {
    QString t = text;
    // Pairs go first, or each "\r\n" would become two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    return t;
}

QString FromControlLines(const QString& text) {
    // Normalised first, so that an existing "\r\n" does not become "\r\r\n".
    QString t = ToControlLines(text);
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t;
}

}  // namespace veskarin

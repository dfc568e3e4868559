// qt_shared.h: small helpers the window backend's units share: text between the layer's UTF-8 and Qt's strings.
#ifndef WIN16_QT_SHARED_H
#define WIN16_QT_SHARED_H

#include <QString>

#include <string>

namespace win16 {

inline QString FromUtf8(const std::string &Text) { return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())); }

inline std::string ToUtf8(const QString &Text) { return Text.toUtf8().toStdString(); }

} // namespace win16

#endif

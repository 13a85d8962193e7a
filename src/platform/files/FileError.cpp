/*
 * Maps the error state a QFileDevice holds to a Spanish phrase. It looks only at file.error(), so
 * it must be called before that state is reset, for instance by unsetError().
 */
#include "platform/files/FileError.h"

#include <QFileDevice>

namespace files {

QString DescribeError(const QFileDevice& file) {
    // With no default here, a compiler that warns about unhandled enumerators points out a value
    // added to the enum; such a value would get the general text at the end.
    switch (file.error()) {
    case QFileDevice::ReadError: return QStringLiteral("no se pudo leer");
    case QFileDevice::WriteError: return QStringLiteral("no se pudo escribir (¿queda espacio en el disco?)");
    case QFileDevice::FatalError: return QStringLiteral("error grave del disco");
    case QFileDevice::ResourceError: return QStringLiteral("no quedan recursos en el equipo (¿queda espacio en el disco?)");
    case QFileDevice::OpenError: return QStringLiteral("no se puede abrir (¿existe la carpeta, está en uso?)");
    case QFileDevice::AbortError: return QStringLiteral("la operación se interrumpió");
    case QFileDevice::TimeOutError: return QStringLiteral("el disco no responde");
    case QFileDevice::RemoveError: return QStringLiteral("no se puede borrar (¿está en uso?)");
    case QFileDevice::RenameError: return QStringLiteral("no se puede poner en su sitio (¿está en uso?)");
    case QFileDevice::PositionError: return QStringLiteral("no se puede leer por donde debía");
    case QFileDevice::ResizeError: return QStringLiteral("no se puede cambiar su tamaño (¿queda espacio en el disco?)");
    case QFileDevice::PermissionsError: return QStringLiteral("no hay permiso para ello");
    case QFileDevice::CopyError: return QStringLiteral("no se puede copiar");
    // NoError also ends in a failure text, so call this only once an operation is known to have
    // failed, never to find out whether one did.
    case QFileDevice::NoError:
    case QFileDevice::UnspecifiedError: break;
    }
    // A write that came short without an error of its own: a full disk.
    return QStringLiteral("no se pudo completar (¿queda espacio en el disco?)");
}

}  // namespace files

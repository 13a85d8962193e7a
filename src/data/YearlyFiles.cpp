#include "data/YearlyFiles.h"

#include "common/Basico.h"
#include "platform/files/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QMap>

namespace yearly {

QString FileName(int year) {
    return QStringLiteral("%1.mdb").arg(year, 4, 10, QChar('0'));
}

namespace {

// The folder in which the resolver places a bare yearly file name.
QString Folder() {
    QString carpeta = Basico::Ruta_Servidor();
    while (carpeta.size() > 1 && (carpeta.endsWith(u'/') || carpeta.endsWith(u'\\'))) carpeta.chop(1);
    return QFileInfo(files::FindExisting(carpeta)).absoluteFilePath();
}

// The yearly files of the folder by year, with their names as found.
QMap<int, QString> Present(const QString& folder) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})\\.mdb$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The folder's names as kept from its last reading: the same years.
    struct Visto {
        QString folder;
        QStringList names;
        QMap<int, QString> present;
    };
    static thread_local Visto visto;
    const QStringList listed = files::NamesIn(folder);
    if (visto.folder == folder && listed.isSharedWith(visto.names)) return visto.present;
    QMap<int, QString> present;
    QStringList names = listed;
    names.sort();   // of two names in different case, always the same one
    for (const QString& name : names) {
        const auto m = pattern.match(name);
        if (m.hasMatch() && QFileInfo(folder + QLatin1Char('/') + name).isFile())
            present.insert(m.captured(1).toInt(), name);
    }
    visto = Visto{folder, listed, present};
    return present;
}

}  // namespace

QList<File> All() {
    QList<File> result;
    const QString folder = Folder();
    const QMap<int, QString> present = Present(folder);
    for (auto it = present.cbegin(); it != present.cend(); ++it)
        result.append({it.key(), folder + QLatin1Char('/') + it.value()});
    return result;
}

QList<File> Existing(int first, int last) {
    QList<File> result;
    const QString folder = Folder();
    const QMap<int, QString> present = Present(folder);
    if (present.isEmpty()) return result;

    const int step = first <= last ? 1 : -1;
    for (int year = first;; year += step) {
        if (year >= 0 && year <= 9999 && present.contains(year))
            result.append({year, folder + QLatin1Char('/') + present.value(year)});
        if (year == last) break;
    }
    return result;
}

}  // namespace yearly

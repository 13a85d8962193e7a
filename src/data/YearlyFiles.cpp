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
    return QFileInfo(Basico::Ruta_Fichero(FileName(0))).absolutePath();
}

// The yearly files of the folder by year, with their names as found.
QMap<int, QString> Present(const QString& folder) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})\\.mdb$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QMap<int, QString> present;
    QStringList names = files::NamesIn(folder);
    names.sort();   // of two names in different case, always the same one
    for (const QString& name : names) {
        const auto m = pattern.match(name);
        if (m.hasMatch() && QFileInfo(folder + QLatin1Char('/') + name).isFile())
            present.insert(m.captured(1).toInt(), name);
    }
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

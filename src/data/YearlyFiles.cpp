#include "data/YearlyFiles.h"

#include "common/Basico.h"
#include "platform/files/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace yearly {

QString FileName(int year) {
    return QStringLiteral("%1.mdb").arg(year, 4, 10, QChar('0'));
}

QList<File> Existing(int first, int last) {
    QList<File> result;
    // The folder in which the resolver places a bare yearly file name.
    const QString folder = QFileInfo(Basico::Ruta_Fichero(FileName(0))).absolutePath();
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})\\.mdb$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QSet<int> present;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const auto m = pattern.match(name);
        if (m.hasMatch()) present.insert(m.captured(1).toInt());
    }
    if (present.isEmpty()) return result;

    const int step = first <= last ? 1 : -1;
    for (int year = first;; year += step) {
        if (year >= 0 && year <= 9999 && present.contains(year))
            result.append({year, files::FindExisting(Basico::Ruta_Fichero(FileName(year)))});
        if (year == last) break;
    }
    return result;
}

}  // namespace yearly

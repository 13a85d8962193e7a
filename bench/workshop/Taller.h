#pragma once
// The big workshop that the generator writes and the benchmarks read: ten
// yearly files of 50,000 documents, 50,000 articles, 20,000 clients and
// 30,000 vehicles.

#include <QString>

namespace taller {

constexpr int kFirstYear = 2015;
constexpr int kYears = 10;
constexpr int kDocsPerYear = 50000;
constexpr int kArticles = 50000;
constexpr int kClients = 20000;
constexpr int kVehicles = 30000;

// The eight kinds of document, as the tables name them, and how many of
// each in a thousand documents of a workshop's year.
struct Kind {
    const char* name;
    int perMille;
};
inline constexpr Kind kKinds[] = {{"Fact", 350}, {"Alb", 150}, {"Ticket", 200}, {"Reps", 150},
                                  {"Pres", 80},  {"Compras", 40}, {"ACompra", 20}, {"Peds", 10}};

inline QString ClientCode(int i) { return QStringLiteral("CL%1").arg(i, 6, 10, QLatin1Char('0')); }
inline QString Plate(int i) {
    return QStringLiteral("%1%2").arg(i % 10000, 4, 10, QLatin1Char('0')).arg(QChar(u'B' + (i / 10000) % 20)) +
           QStringLiteral("KL");
}
inline QString ArticleCode(int i) { return QStringLiteral("84%1").arg(i, 11, 10, QLatin1Char('0')); }

// The default folder: under the build folder, out of the sources.
QString DefaultFolder();

}  // namespace taller

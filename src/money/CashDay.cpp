#include "money/CashDay.h"

#include "platform/db/Database.h"

namespace cashday {

const Kind (&Kinds())[3] {
    static const Kind kinds[3] = {{"GralFact", "Fact", "Factura nº: ", false},
                                  {"GralAlb", "Alb", "Albarán nº: ", true},
                                  {"GralTicket", "Ticket", "Ticket nº: ", true}};
    return kinds;
}

QString Paid() { return QStringLiteral("g.Pago >= '1' COLLATE BINARY AND g.Pago < '2' COLLATE BINARY"); }

QString Unscheduled() {
    return QStringLiteral("NOT EXISTS (SELECT v.ID FROM Vencimientos AS v WHERE v.ID = g.Numero AND "
                          "v.Nombre_Form = ? AND v.Serie = Nz(g.Serie, '')) AND "
                          "NOT EXISTS (SELECT c.ID FROM Cobros AS c WHERE c.ID = g.Numero AND "
                          "c.Nombre_Form = ? AND c.Serie = Nz(g.Serie, ''))");
}

QString UnscheduledJoin() {
    return QStringLiteral(" LEFT JOIN (SELECT Serie, ID FROM Vencimientos WHERE Nombre_Form = ? UNION "
                          "SELECT Serie, ID FROM Cobros WHERE Nombre_Form = ?) "
                          "AS v ON v.ID = g.Numero AND v.Serie = Nz(g.Serie, '')");
}

QString UnscheduledJoined() { return QStringLiteral("v.ID IS NULL"); }

QVariantList UnscheduledParams(const Kind& kind) { return {QLatin1String(kind.code), QLatin1String(kind.code)}; }

QString OwnCash(db::Database& base, const Kind& kind) {
    // A file that has not had the cash-day column yet knows no document
    // whose cash stayed with its source.
    const bool conDia = base.FieldExists(QLatin1String(kind.table), QStringLiteral("FCobro"));
    db::Err::Clear();
    // Passed on to an invoice: Envio begins with "Fact" in any case (no
    // other letter weighs as these), compared folding only the plain letters.
    if (kind.source)
        return QStringLiteral("(g.Envio IS NULL OR NOT (g.Envio >= 'fact' COLLATE NOCASE AND "
                              "g.Envio < 'facu' COLLATE NOCASE)%1)")
            .arg(conDia ? QStringLiteral(" OR g.FCobro > ''") : QString());
    return conDia ? QStringLiteral("(g.FCobro IS NULL OR g.FCobro = '')") : QString();
}

QString Counts(db::Database& base, const Kind& kind) {
    const QString propia = OwnCash(base, kind);
    return Paid() + QStringLiteral(" AND ") + Unscheduled() +
           (propia.isEmpty() ? QString() : QStringLiteral(" AND ") + propia);
}

}  // namespace cashday

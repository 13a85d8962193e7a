/*
 * Turns an ordering party and its list of receipts into the fixed-width text records of a
 * direct-debit file. Registros walks the list once, writing a debit record per receipt while it
 * adds up the cents and the count that the two closing records need. The field helpers cut or pad
 * values to their widths; a piece of the wrong width would shift whatever follows it in its
 * record.
 */
#include "money/Remesa.h"

#include "common/Basico.h"
#include "platform/files/TextFile.h"

namespace remesa {

namespace {

// Longer text comes back whole, so the caller must pass text that fits. "1250" padded to 10 with
// zeros gives "0000001250".
QString RemDerecha(const QString& t, int ancho, QChar relleno) {
    return t.size() >= ancho ? t : QString(ancho - t.size(), relleno) + t;
}
QString RemIzquierda(const QString& t, int ancho) {
    return t.size() >= ancho ? t : t + QString(ancho - t.size(), QLatin1Char(' '));
}
QString RemBlancos(int n) { return QString(n, QLatin1Char(' ')); }
// A date that is not valid still takes six blanks, which keeps the later fields in place.
QString RemFecha(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : RemBlancos(6); }

}  // namespace

QString Campo_Nif(const QString& nif) {
    return RemIzquierda(Basico::Deja_Solo_Alfanumericos(nif).left(9), 9);
}

QString Campo_Nombre(const QString& texto) {
    // Measured as written: one byte a character of the code page.
    QString t = files::ComoCp1252(texto);
    for (QChar& c : t)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) c = QLatin1Char(' ');
    return RemIzquierda(t.left(40), 40);
}

// The sign is taken off before dividing, because -5 / 100 is 0 and would lose it: 5 gives "005"
// and -5 gives "-005".
QString Centimos_Texto(qint64 centimos) {
    const qint64 a = centimos < 0 ? -centimos : centimos;
    return (centimos < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) +
           QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
}

QString Importe_Texto(qint64 centimos) {
    const qint64 a = centimos < 0 ? -centimos : centimos;
    return (centimos < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.') +
           QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
}

QStringList Registros(const Ordenante& o, const QList<Adeudo>& adeudos) {
    QStringList out;
    const QString nif = Campo_Nif(o.Cif);
    const QString sufijo = RemBlancos(3);
    const QString nombre = Campo_Nombre(o.Nombre);
    const QString cuenta = o.Cuenta;

    // 5180: presenter.
    out << QStringLiteral("5180") + nif + sufijo + RemFecha(o.Emision) + RemBlancos(6) + nombre + RemBlancos(20) +
               cuenta.mid(0, 4).leftJustified(4, QLatin1Char(' ')) + cuenta.mid(4, 4).leftJustified(4, QLatin1Char(' ')) +
               RemBlancos(12) + RemBlancos(40) + RemBlancos(14);
    // 5380: ordering party.
    out << QStringLiteral("5380") + nif + sufijo + RemFecha(o.Emision) + RemFecha(o.Vencimiento) + nombre + cuenta +
               RemBlancos(8) + QStringLiteral("01") + RemBlancos(10) + RemBlancos(40) + RemBlancos(14);
    // 5680: one per receipt.
    qint64 total = 0;
    int cuantos = 0;
    for (const Adeudo& a : adeudos) {
        QString importe = Importe_Texto(a.Centimos);
        // Eight characters hold up to 99999.99. 100000.00 needs nine, so this second copy of the
        // amount is left blank and the ten-digit field carries it alone.
        if (importe.size() > 8) importe = RemBlancos(8);
        out << QStringLiteral("5680") + nif + sufijo + Campo_Nif(a.Nif) + RemBlancos(3) + Campo_Nombre(a.Pagador) +
                   a.Cuenta + RemDerecha(Centimos_Texto(a.Centimos), 10, QLatin1Char('0')) + RemBlancos(6) +
                   RemDerecha(a.Numero, 10, QLatin1Char('0')) + Campo_Nombre(a.Concepto) +
                   RemDerecha(importe, 8, QLatin1Char(' '));
        total += a.Centimos;
        ++cuantos;
    }
    // Padded with blanks, unlike the receipts' own amounts, which are padded with zeros.
    const QString totalTexto = RemDerecha(Centimos_Texto(total), 10, QLatin1Char(' '));
    // With 3 receipts this field says 3. The 5880 record then gives 5, adding the 5380 and itself;
    // the 5980 gives 7, the whole file.
    const QString cuenta5680 = RemIzquierda(QString::number(cuantos), 10);
    // 5880: ordering-party totals.
    out << QStringLiteral("5880") + nif + sufijo + RemBlancos(12) + RemBlancos(40) + RemBlancos(20) + totalTexto +
               RemBlancos(6) + cuenta5680 + RemIzquierda(QString::number(cuantos + 2), 10) + RemBlancos(20) +
               RemBlancos(18);
    // 5980: general totals.
    out << QStringLiteral("5980") + nif + sufijo + RemBlancos(12) + RemBlancos(40) + QStringLiteral("1   ") +
               RemBlancos(16) + totalTexto + RemBlancos(6) + cuenta5680 +
               RemIzquierda(QString::number(cuantos + 4), 10) + RemBlancos(20) + RemBlancos(18);
    return out;
}

}  // namespace remesa

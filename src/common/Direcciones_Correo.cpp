#include "common/Direcciones_Correo.h"

#include <QRegularExpression>

namespace correo {

namespace {

// An address alone: something, one "@", something, with no blank, quote,
// angle bracket or separator.
bool DireccionesEsSimple(const QString& t) {
    static const QRegularExpression simple(QStringLiteral("^[^\\s@<>\"(),;]+@[^\\s@<>\"(),;]+$"));
    return simple.match(t).hasMatch();
}

// The part of one recipient that does not read; "" when it reads.
QString DireccionesIlegible(const QString& t) {
    const qsizetype abre = t.lastIndexOf(u'<');
    if (abre < 0) {
        if (DireccionesEsSimple(t)) return {};
        // Words apart by blanks: the ones that are no address (a name
        // typed without its "<address>").
        if (t.contains(u'"') || t.contains(u'>')) return t;
        QStringList otras;
        for (const QString& p : t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (!DireccionesEsSimple(p)) otras << p;
        return otras.isEmpty() ? t : otras.join(u' ');
    }
    const qsizetype cierra = t.indexOf(u'>', abre);
    if (cierra < 0) return t.mid(abre);
    // Something after the "<address>": another recipient with no separator.
    if (cierra != t.size() - 1) return t.mid(cierra + 1).trimmed();
    const QString direccion = t.mid(abre + 1, cierra - abre - 1).trimmed();
    if (!DireccionesEsSimple(direccion)) return t.mid(abre);
    const QString nombre = t.left(abre).trimmed();
    if (nombre.size() >= 2 && nombre.startsWith(u'"') && nombre.endsWith(u'"')) return {};
    // An unquoted name holds no address nor angle bracket of its own.
    if (nombre.contains(u'@') || nombre.contains(u'<') || nombre.contains(u'>') || nombre.contains(u'"'))
        return nombre;
    return {};
}

}  // namespace

QStringList Destinatarios(const QString& texto) {
    // Pieces apart at each ";" or "," outside quotes and "<...>", each with
    // the sign that ended it.
    QList<QPair<QString, QChar>> trozos;
    QString actual;
    bool comillas = false;
    int angulo = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (comillas) {
            actual += c;
            if (c == u'\\' && i + 1 < texto.size()) actual += texto.at(++i);
            else if (c == u'"') comillas = false;
            continue;
        }
        if (c == u'"') comillas = true;
        else if (c == u'<') ++angulo;
        else if (c == u'>' && angulo > 0) --angulo;
        else if ((c == u';' || c == u',') && angulo == 0) {
            trozos.append({actual, c});
            actual.clear();
            continue;
        }
        actual += c;
    }
    trozos.append({actual, QChar()});
    // A piece without an address is a name cut at its comma ("Ruiz, Ana
    // <ana@correo.es>"): it goes on with the next piece.
    QStringList out;
    QString pendiente;
    for (const auto& [trozo, signo] : trozos) {
        if (trozo.trimmed().isEmpty() && pendiente.isEmpty()) continue;
        if (!trozo.contains(u'@')) {
            pendiente += trozo + (signo.isNull() ? QString() : QString(signo));
            continue;
        }
        // Addresses typed apart only by blanks ("ana@correo.es luis@correo.es")
        // are as many recipients; a name before its "<address>" is not.
        const QString entero = (pendiente + trozo).trimmed();
        const QStringList palabras = entero.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        bool soloDirecciones = palabras.size() > 1 && !entero.contains(u'<') && !entero.contains(u'"');
        for (const QString& p : palabras) soloDirecciones = soloDirecciones && p.count(u'@') == 1;
        if (soloDirecciones) out << palabras;
        else out << entero;
        pendiente.clear();
    }
    // Text with no address at all goes as typed: the server says what it
    // makes of it.
    while (!pendiente.isEmpty() && (pendiente.endsWith(u';') || pendiente.endsWith(u',') || pendiente.back().isSpace()))
        pendiente.chop(1);
    if (!pendiente.trimmed().isEmpty()) out << pendiente.trimmed();
    return out;
}

QString Parte_Ilegible(const QString& texto) {
    for (const QString& t : Destinatarios(texto)) {
        const QString parte = DireccionesIlegible(t);
        if (!parte.isEmpty()) return parte;
    }
    return {};
}

QString Aviso_Ilegible(const QString& parte) {
    return QStringLiteral("No se entiende \"%1\" en el destinatario. Separe las direcciones con \";\" o \",\" y "
                          "escriba cada nombre delante de su dirección entre \"<\" y \">\" (Ana Pérez <ana@correo.es>).")
        .arg(parte);
}

}  // namespace correo

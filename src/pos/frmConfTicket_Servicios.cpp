// Ticket device services: printer, control sequences, cash drawer, paper
// cut, customer display and the company block, read per series at each call.

#include "pos/frmConfTicket.h"

#include "common/Basico.h"
#include "platform/files/TextFile.h"
#include "platform/port/Port.h"
#include "platform/print/Printer.h"
#include "settings/frmSeries.h"

#include <cmath>

namespace {

// These two texts are compared with what the configuration files hold, so changing them would make
// stored files read as sequences. They also serve as the default for an absent position, which
// makes absent and switched off the same case.
const QString kSinCorte = QStringLiteral("Sin corte de papel");
const QString kSinApertura = QStringLiteral("Sin apertura de cajón");

conf_ticket::Fichero LeeConf(const QString& serie) {
    return conf_ticket::Lee(conf_ticket::Ruta(QStringLiteral("ConfImpTicket"), serie));
}

// The text before the first blank (all of it without one).
QString AntesDelBlanco(const QString& texto) {
    // "LPT1 (Paralelo)" gives "LPT1". A text that starts with a blank gives an empty string.
    const qsizetype blanco = texto.indexOf(u' ');
    return blanco < 0 ? texto : texto.left(blanco);
}

// Writes the bytes and a line end to a port or file; false when it cannot.
bool EnviaAlPuerto(const QString& puerto, const QByteArray& bytes) {
    port::Port p;
    const bool ok = p.Open(FrmConfTicket::Destino_Puerto(puerto)) && p.Write(bytes + "\r\n");
    // Close stands first so that it runs even when opening or writing failed; its own failure also
    // makes the result false.
    return p.Close() && ok;
}

}  // namespace

// ---- Control sequences

QByteArray FrmConfTicket::Convierte_Codigo_Control(const QString& pieza) {
    // The parenthesis is looked for before the quote, so a quoted text containing "(" is treated
    // as a number. The word in front of "(" is not checked.
    const qsizetype abre = pieza.indexOf(u'(');
    if (abre >= 0) {
        const qsizetype cierra = pieza.indexOf(u')');
        // Covers both a missing ")" (index -1) and one standing before the "(".
        if (cierra <= abre) return QByteArray();
        QString numero = pieza.mid(abre + 1, cierra - abre - 1);
        numero.remove(u' ');
        const double valor = Basico::Val(numero);
        if (!std::isfinite(valor)) return QByteArray();
        const double codigo = std::nearbyint(valor);
        // A code must fit one byte: chr(300) adds nothing, while chr(0) adds a real zero byte.
        if (codigo < 0 || codigo > 255) return QByteArray();
        return QByteArray(1, static_cast<char>(static_cast<unsigned char>(codigo)));
    }
    const qsizetype comilla = pieza.indexOf(u'"');
    if (comilla >= 0) {
        const qsizetype otra = pieza.indexOf(u'"', comilla + 1);
        if (otra < 0) return QByteArray();
        return files::ToCp1252(pieza.mid(comilla + 1, otra - comilla - 1));
    }
    return QByteArray();
}

// Turns "chr(27) + chr(24) ; note" into the bytes 27 and 24. The text is cut at the first ";" and
// split at each "+" without regard to quotes, so those two characters have to be written as
// chr(59) and chr(43). A piece that cannot be converted is skipped and the rest still goes out.
QByteArray FrmConfTicket::Convierte_Secuencia(const QString& texto) {
    QString t = texto;
    const qsizetype comentario = t.indexOf(u';');
    if (comentario >= 0) t.truncate(comentario);
    QByteArray bytes;
    for (const QString& pieza : t.trimmed().split(u'+')) {
        if (pieza.isEmpty()) continue;
        bytes += Convierte_Codigo_Control(pieza);
    }
    return bytes;
}

// Only the part before the first blank counts. A name that is not a port becomes a file path
// through Basico::Ruta_Fichero, so output can also go to a file.
QString FrmConfTicket::Destino_Puerto(const QString& puerto) {
    const QString nombre = AntesDelBlanco(puerto.trimmed());
    if (port::IsPortName(nombre)) return nombre;
    return Basico::Ruta_Fichero(nombre);
}

// ---- Printer

QString FrmConfTicket::Devuelve_Impresora(const QString& Serie) {
    // The check comes before the read so that a series used for the first time already has its
    // configuration.
    Comprueba_Fichero_Ticket(Serie);
    const conf_ticket::Fichero f = LeeConf(Serie);
    // An empty result means the ticket goes to a port, not to an installed printer.
    return conf_ticket::Entero(f.T(1)) == 1 ? f.T(2) : QString();
}

int FrmConfTicket::Devuelve_Caracteres_Ticket(const QString& Serie) {
    return conf_ticket::Entero(LeeConf(Serie).T(3));
}

QByteArray FrmConfTicket::Devuelve_Inicializa_Impresora(const QString& Serie) {
    Comprueba_Fichero_Ticket(Serie);
    // Besides returning the bytes, this fixes the series that Ticket_Ampliado and Imprime_Codigo
    // will read.
    SerieT = Serie;
    const conf_ticket::Fichero f = LeeConf(Serie);
    return f.Tiene(4) ? Convierte_Secuencia(f.T(4)) : QByteArray();
}

QByteArray FrmConfTicket::Devuelve_Corte_Papel(const QString& Serie) {
    Comprueba_Fichero_Ticket(Serie);
    SerieT = Serie;
    const QString corte = LeeConf(Serie).T(5, kSinCorte);
    if (corte.trimmed() == kSinCorte) return QByteArray();
    return Convierte_Secuencia(corte);
}

QString FrmConfTicket::Impresora_Tickets() {
    Comprueba_Fichero_Ticket(QString());
    const conf_ticket::Fichero f = LeeConf(QString());
    return conf_ticket::Entero(f.T(1)) == 1 ? f.T(2) : QString();
}

// The counterpart of Impresora_Tickets: empty when an installed printer is configured, otherwise
// the bare port name.
QString FrmConfTicket::Devuelve_Puerto_Impresora() {
    Comprueba_Fichero_Ticket(QString());
    const conf_ticket::Fichero f = LeeConf(QString());
    if (conf_ticket::Entero(f.T(1)) == 1) return QString();
    return AntesDelBlanco(f.T(2));
}

bool FrmConfTicket::Puerto_LPT1() {
    Comprueba_Fichero_Ticket(QString());
    // True for any kind other than 1, whichever port position 2 names.
    return conf_ticket::Entero(LeeConf(QString()).T(1)) != 1;
}

// ---- Cash drawer and paper cut

QByteArray FrmConfTicket::Devuelve_Apertura_Cajon() {
    // The drawer sequence is the one of the configuration without series,
    // whatever series the drawer opens for.
    Comprueba_Fichero_Ticket(QString());
    // From here Ticket_Ampliado and Imprime_Codigo read the file without series, until another
    // call sets SerieT again.
    SerieT.clear();
    const QString apertura = LeeConf(QString()).T(6, kSinApertura);
    if (apertura.trimmed() == kSinApertura) return QByteArray();
    return Convierte_Secuencia(apertura);
}

QString FrmConfTicket::Devuelve_Puerto_Cajon(const QString& Serie) {
    Comprueba_Fichero_Ticket(Serie);
    SerieT = Serie;
    const QString puerto = LeeConf(Serie).T(8, QStringLiteral("Conectado a la impresora"));
    // An absent position 8 also ends here, since its default contains the word. The fixed result
    // "Impresora" is the mark that Abre_Cajon and Corta_Papel compare with, so the three must
    // change together.
    if (puerto.contains(QStringLiteral("impresora"))) return QStringLiteral("Impresora");
    return AntesDelBlanco(puerto.trimmed());
}

// The sequence comes from the configuration without series, the port from that of Serie. Asking
// for the port second also leaves SerieT at Serie, after the first call has cleared it.
void FrmConfTicket::Abre_Cajon(const QString& Serie) {
    const QByteArray apertura = Devuelve_Apertura_Cajon();
    if (apertura.isEmpty()) return;
    const QString puerto = Devuelve_Puerto_Cajon(Serie);
    if (puerto.isEmpty()) return;
    if (puerto != QLatin1String("Impresora")) {
        EnviaAlPuerto(puerto, apertura);
        return;
    }
    // The drawer hangs on the ticket printer: an installed printer gets the
    // bytes as a raw job; a printer on a port gets them through that port.
    const conf_ticket::Fichero f = LeeConf(Serie);
    // The line end is added here because SendRaw gets the bytes directly, while EnviaAlPuerto
    // appends its own.
    if (conf_ticket::Entero(f.T(1)) == 1)
        print::SendRaw(f.T(2), apertura + "\r\n");
    else if (!f.T(2).trimmed().isEmpty())
        EnviaAlPuerto(f.T(2), apertura);
}

bool FrmConfTicket::Abre_Cajon_Inicio() {
    return conf_ticket::Entero(LeeConf(QString()).T(9)) == 1;
}

// Sends the cut only when position 8 names a port of its own; with the drawer on the printer
// nothing is sent from here.
void FrmConfTicket::Corta_Papel(const QString& Serie) {
    const QByteArray corte = Devuelve_Corte_Papel(Serie);
    const QString puerto = Devuelve_Puerto_Cajon(Serie);
    if (corte.isEmpty() || puerto.isEmpty() || puerto == QLatin1String("Impresora")) return;
    EnviaAlPuerto(puerto, corte);
}

// ---- Message, client data, display, company

QString FrmConfTicket::Devuelve_Resena_Dependiente(const QString& Cadena) {
    // The text is divided at the first "^": "A^B^C" gives "A" here and "B^C" in Devuelve_Mensaje.
    // Without the mark the whole text is the message and this part is empty.
    const qsizetype i = Cadena.indexOf(u'^');
    return i < 0 ? QString() : Cadena.left(i);
}

QString FrmConfTicket::Devuelve_Mensaje(const QString& Cadena) {
    const qsizetype i = Cadena.indexOf(u'^');
    return i < 0 ? Cadena : Cadena.mid(i + 1);
}

// Position 7 holds the port and the display width joined by "^": "COM1^40" gives "COM1" here and
// 40 in Caracteres_Visor. An empty result means no display.
QString FrmConfTicket::Puerto_Visor(const QString& Serie) {
    Comprueba_Fichero_Ticket(Serie);
    SerieT = Serie;
    const QString visor = LeeConf(Serie).T(7);
    const qsizetype i = visor.indexOf(u'^');
    const QString puerto = (i < 0 ? visor : visor.left(i)).trimmed();
    if (puerto == QLatin1String("Sin Visor")) return QString();
    return AntesDelBlanco(puerto);
}

int FrmConfTicket::Caracteres_Visor(const QString& Serie) {
    Comprueba_Fichero_Ticket(Serie);
    SerieT = Serie;
    const QString visor = LeeConf(Serie).T(7);
    const qsizetype i = visor.indexOf(u'^');
    // 20 is the width when there is no display or no "^" in the line.
    if (visor.trimmed() == QLatin1String("Sin Visor") || i < 0) return 20;
    return conf_ticket::Entero(visor.mid(i + 1));
}

QString FrmConfTicket::Devuelve_Nombre_Empresa() {
    const conf_ticket::Fichero f = LeeConf(frmSeries().Serie_Defecto());
    // A missing file gives an empty name; unlike the printer getters, this one does not create the
    // configuration.
    return f.existe ? f.Nombre : QString();
}

QString FrmConfTicket::Devuelve_Datos_Empresa() {
    const conf_ticket::Fichero f = LeeConf(frmSeries().Serie_Defecto());
    QString datos;
    // Each line ends in CR LF, the last one too, so a caller can append text directly.
    for (const QString& l : f.Datos) datos += l + QStringLiteral("\r\n");
    return datos;
}

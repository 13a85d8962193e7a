// The ticket settings files: reading a configuration by its positions,
// creating a series' first configuration, the margin, concept type, fonts
// and client-data files.

#include "pos/frmConfTicket.h"

#include "common/Basico.h"
#include "common/Basico_Texto.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"

#include <QFile>
#include <cmath>

namespace conf_ticket {

// Positions count from 1 at the start of the trailer, the part after the message block. With
// inicioCola 17 and 20 lines, positions 1 to 3 exist (indexes 17 to 19) and 4 does not.
bool Fichero::Tiene(int k) const { return k >= 1 && inicioCola + k - 1 < lineas.size(); }

// A line that is present but empty comes back as empty; ausente stands in only when the file ends
// before that position.
QString Fichero::T(int k, const QString& ausente) const {
    return Tiene(k) ? lineas.at(inicioCola + k - 1) : ausente;
}

// The last line of the whole file, wherever the trailer starts. The empty check is needed because
// last() must not be called on an empty list.
QString Fichero::Ultima() const { return lineas.isEmpty() ? QString() : lineas.last(); }

double Numero(const QString& linea) { return Basico::Val(linea.trimmed()); }

int Entero(const QString& linea) {
    const double v = Numero(linea);
    // The range test must come before the cast: converting a double that does not fit an int is
    // undefined. Infinity, NaN and sizes above 2e9 become 0.
    if (!std::isfinite(v) || std::fabs(v) > 2e9) return 0;
    return static_cast<int>(std::nearbyint(v));   // halves to the even number
}

// Reads the file with one cursor, so each part's place depends on the counts before it. In the
// lines of Cabecera_Nueva the name is index 0, "3" announces indexes 2 to 4, the eight labels are
// 5 to 12, Moneda2 is 13, "2" announces 15 and 16, and the trailer starts at 17 with the printer
// kind.
Fichero Lee(const QString& ruta) {
    Fichero f;
    f.existe = files::ReadLines(ruta, f.lineas);
    if (!f.existe) f.lineas.clear();
    int i = 0;
    const int n = static_cast<int>(f.lineas.size());
    // Past the end it still advances i and hands back an empty string, so a short file fills the
    // remaining fields with blanks and i can end above n.
    auto siguiente = [&]() -> QString { return i < n ? f.lineas.at(i++) : (++i, QString()); };
    // A count that does not hold a number above 0 is followed by no lines;
    // one above the lines present leaves the rest absent.
    auto bloque = [&](QStringList& destino) {
        const int cuenta = Entero(siguiente());
        for (int k = 0; k < cuenta && i < n; ++k) destino.append(f.lineas.at(i++));
    };
    f.Nombre = siguiente();
    bloque(f.Datos);
    for (int k = 0; k < 8; ++k) f.Resenas.append(siguiente());
    f.Moneda2 = siguiente();
    bloque(f.Mensaje);
    f.inicioCola = std::min(i, n);   // a head that ran past the end leaves no trailer
    return f;
}

// Splits on CR after dropping LF, so "a\r\nb\r\n" gives "a" and "b". Only one empty piece is taken
// off the end: blank lines before it stay, and an empty text gives an empty list.
QStringList Lineas_Texto(const QString& texto) {
    QString t = texto;
    t.remove(u'\n');
    QStringList piezas = t.split(u'\r');
    if (!piezas.isEmpty() && piezas.last().isEmpty()) piezas.removeLast();
    return piezas;
}

// An empty series gives the file without series: stem "CarTicket" with series "A" is
// CarTicketA.ini, with no series CarTicket.ini.
QString Ruta(const QString& stem, const QString& serie) {
    return Basico::Ruta_Fichero(stem + serie + QStringLiteral(".ini"));
}

}  // namespace conf_ticket

namespace {

const QString kPlantilla = QStringLiteral("ConfImpTicket");

}  // namespace

QStringList FrmConfTicket::Impresoras_Instaladas() {
    QStringList nombres = print::InstalledPrinters();
    // The PDF printer is left out so that Cabecera_Nueva cannot pick it as the first ticket
    // printer.
    nombres.removeAll(print::kPdfPrinterName);
    return nombres;
}

// The order and the two counts must match what conf_ticket::Lee expects. Adding a company line
// means raising "3", and adding a message line means raising "2"; otherwise every later position
// shifts.
QStringList FrmConfTicket::Cabecera_Nueva() {
    const QStringList impresoras = Impresoras_Instaladas();
    QStringList l;
    l << QStringLiteral("NOMBRE DE LA EMPRESA") << QStringLiteral("3") << QStringLiteral("C.I.F.: XXXXXXXX")
      << QStringLiteral("Dirección de la empresa") << QStringLiteral("Tfno.: XXX XXX XXX")
      << QStringLiteral("N. Ticket: ") << QStringLiteral("Fecha: ") << QStringLiteral("Descripción")
      << QStringLiteral("Cantidad") << QStringLiteral("Importe") << QStringLiteral("TOTAL TICKET: ")
      << QStringLiteral("Entregado:") << QStringLiteral("Devolución:") << QStringLiteral("1") << QStringLiteral("2")
      << QStringLiteral("IVA INCLUIDO") << QStringLiteral("GRACIAS POR SU VISITA");
    // Trailer positions 1 and 2: kind 1 is followed by an installed printer's name, another kind
    // by a port.
    if (impresoras.isEmpty())
        l << QStringLiteral("2") << QStringLiteral("LPT1 (Paralelo)");
    else
        l << QStringLiteral("1") << impresoras.first();
    l << QStringLiteral("30");
    return l;
}

// Writes the template only when there is none, so an edited one is kept. It ends at trailer
// position 3; the readers of later positions then use their defaults.
void FrmConfTicket::Crea_Plantilla() {
    const QString ruta = conf_ticket::Ruta(kPlantilla, QString());
    if (files::Exists(ruta)) return;
    files::WriteLines(ruta, Cabecera_Nueva());
}

// NombreF is a file name with its extension. When it names the template itself,
// Comprueba_Fichero_Ticket has already found that file absent, so the built-in lines are written
// instead of a copy.
void FrmConfTicket::Crea_Ticket(const QString& NombreF) {
    const QString destino = Basico::Ruta_Fichero(NombreF);
    const QString plantilla = conf_ticket::Ruta(kPlantilla, QString());
    if (files::Exists(plantilla)) {
        // A copy of the template as it stands, written whole.
        QFile origen(plantilla);
        // If the template cannot be opened nothing is written, so the next check finds the file
        // still absent and tries again.
        if (!origen.open(QIODevice::ReadOnly)) return;
        const QByteArray contenido = origen.readAll();
        origen.close();
        files::WriteText(destino, files::FromCp1252(contenido));
        return;
    }
    QStringList l = Cabecera_Nueva();
    // Trailer positions 4 to 7: initialisation, paper cut, drawer and display. The remark after
    // ";" is cut off by Convierte_Secuencia, and "// generica" is ignored because
    // Convierte_Codigo_Control reads only up to the first ")".
    l << QStringLiteral("chr(27) + chr(24) ; (Impresora estándar)") << QStringLiteral("Sin corte de papel")
      << QStringLiteral("chr(27) + chr(112) + chr(0) + chr(60) + chr(240)        // generica") << QString();
    files::WriteLines(destino, l);
}

void FrmConfTicket::Comprueba_Fichero_Ticket(const QString& Serie) {
    if (!files::Exists(conf_ticket::Ruta(kPlantilla, Serie))) Crea_Ticket(kPlantilla + Serie + QStringLiteral(".ini"));
}

// The margin is the second line of the file. This getter also writes: a missing or empty file is
// created with 25 and 3, and a file of one line keeps it and gains the 3. A second line already
// present is returned as Entero reads it.
int FrmConfTicket::Devuelve_Margen_Ticket(const QString& Serie) {
    const QString ruta = conf_ticket::Ruta(QStringLiteral("CarTicket"), Serie);
    QStringList l;
    const bool existe = files::ReadLines(ruta, l);
    if (!existe || l.isEmpty()) {
        files::WriteLines(ruta, {QStringLiteral("25"), QStringLiteral("3")});
        return 3;
    }
    if (l.size() == 1) {
        files::WriteLines(ruta, {l.first(), QStringLiteral("3")});
        return 3;
    }
    return conf_ticket::Entero(l.at(1));
}

namespace {

int TipoConceptos(const QString& serie) {
    QStringList l;
    if (!files::ReadLines(conf_ticket::Ruta(QStringLiteral("ConfConc"), serie), l) || l.isEmpty()) return 0;
    return conf_ticket::Entero(l.first());
}

}  // namespace

// Both questions use SerieT, the series left by the last call that set it, such as
// Devuelve_Inicializa_Impresora, so that call must come first. Type 1 answers yes only here; type
// 2 answers yes to both.
bool FrmConfTicket::Ticket_Ampliado() { return TipoConceptos(SerieT) != 0; }
bool FrmConfTicket::Imprime_Codigo() { return TipoConceptos(SerieT) == 2; }

bool FrmConfTicket::Es_Impresion_Grafica(const QString& Serie) {
    QStringList l;
    if (!files::ReadLines(conf_ticket::Ruta(QStringLiteral("Fuentes_Ticket"), Serie), l) || l.isEmpty()) return false;
    return conf_ticket::Entero(l.first()) == 1;
}

void FrmConfTicket::Lee_Fuentes_Ticket(const QString& Serie) {
    Basico::Fuente defecto;
    defecto.Nombre = QStringLiteral("Courier New");
    defecto.Tamano = 10;
    // Styles are numbered 1 to 13 and used directly as indexes, hence 14 entries; the loops leave
    // entry 0 alone.
    if (Basico::Fuentes_Ticket.size() < 14) Basico::Fuentes_Ticket.resize(14);
    QStringList l;
    if (!files::ReadLines(conf_ticket::Ruta(QStringLiteral("Fuentes_Ticket"), Serie), l)) {
        for (int e = 1; e <= 13; ++e) Basico::Fuentes_Ticket[e] = defecto;
        return;
    }
    Impresora_Grafica = l.isEmpty() ? 0 : conf_ticket::Entero(l.first());
    for (int e = 1; e <= 13; ++e) {
        const int base = 1 + (e - 1) * 5;
        Basico::Fuente f = defecto;
        // A style whose five lines are not all there keeps the default font whole, never a mix of
        // both.
        if (base + 4 < l.size()) {
            f.Negrita = conf_ticket::Entero(l.at(base)) == 1;
            f.Cursiva = conf_ticket::Entero(l.at(base + 1)) == 1;
            f.Nombre = l.at(base + 2);
            // The leading number, "." decimals: "8.25" keeps its fraction,
            // "8,25" of older files reads 8.
            f.Tamano = conf_ticket::Numero(l.at(base + 3));
            f.Subrayada = conf_ticket::Entero(l.at(base + 4)) == 1;
        }
        Basico::Fuentes_Ticket[e] = f;
    }
}

// Only the second line decides, and it must be 1; a missing or shorter file means no client data.
bool FrmConfTicket::Imprime_Datos_Cliente(const QString& Serie) {
    QStringList l;
    if (!files::ReadLines(conf_ticket::Ruta(QStringLiteral("Cliente_Def"), Serie), l) || l.size() < 2) return false;
    return conf_ticket::Entero(l.at(1)) == 1;
}

// The agenda's two views: the grids' layout, the redraw from the yearly
// databases' appointment table and the opening from a cell.
#include "workshop/frmAgenda.h"

#include "common/Basico.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "workshop/frmCitas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTime>

namespace frmagenda_vistas {

constexpr int kL = 120;   // left margin of the grids, twips

QString Ruta_Ano(int ano) {
    return Basico::Ruta_Fichero(QStringLiteral("%1.mdb").arg(ano, 4, 10, QLatin1Char('0')));
}

// A yearly file left damaged at the start is said once per opening of the
// window (the window's grid tells one opening from the next).
void Avisa_No_Disponible(QObject* ventana, const QString& ruta) {
    static QPointer<QObject> avisadaEn;
    static QSet<QString> avisadas;
    if (avisadaEn != ventana) {
        avisadas.clear();
        avisadaEn = ventana;
    }
    if (avisadas.contains(ruta)) return;
    avisadas.insert(ruta);
    db::RefuseUnavailable(ruta);
    const QString motivo = db::Err::Description();
    db::Err::Clear();
    ui::MsgBox(QStringLiteral("No se pueden mostrar las citas de este año. ") + motivo, ui::vbExclamation,
               QStringLiteral("Atención"));
}

QString Dos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

const char* const kDias[7] = {"Lun", "Mar", "Mie", "Jue", "Vie", "Sáb", "Dom"};

// The whole-number value of a text as the stored times are read: its
// leading digits ("0905" 905, "" 0).
int Valor(const QString& t) {
    int n = 0;
    for (QChar ch : t.trimmed()) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) break;
        n = n * 10 + (ch.unicode() - '0');
        if (n > 100000) break;
    }
    return n;
}

int Siguiente(int color) { return color >= 3 ? 1 : color + 1; }

// A name laid over `filas` rows of `cabe` pixels: each row holds the whole
// words that fit; a word wider than a row is cut with "…" and goes on in the
// next one, and the last row ends in "…" when the name goes on past it.
QStringList Trozos(const QString& nombre, const QFontMetrics& medida, int cabe, int filas) {
    const QString mas = QStringLiteral("…");
    auto cabeCon = [&](const QString& t) { return medida.horizontalAdvance(t + mas) <= cabe; };
    QStringList out;
    qsizetype p = 0;
    while (p < nombre.size() && nombre.at(p).isSpace()) ++p;
    while (p < nombre.size() && out.size() < filas) {
        // The longest piece from p on that fits (the widths grow with the
        // length, so a halving search finds it).
        int bajo = 0, alto = int(nombre.size() - p);
        while (bajo < alto) {
            const int medio = (bajo + alto + 1) / 2;
            if (medida.horizontalAdvance(nombre.mid(p, medio)) > cabe) alto = medio - 1;
            else bajo = medio;
        }
        // A piece that leaves part of the name ends at a word's end when one
        // fits; only a word longer than the row is cut.
        int toma = bajo;
        bool cortada = false;
        if (p + bajo < nombre.size() && !nombre.at(p + bajo).isSpace()) {
            const qsizetype espacio = nombre.lastIndexOf(u' ', p + bajo - 1);
            if (espacio > p) toma = int(espacio - p);
            else cortada = true;
        }
        if (cortada)
            while (toma > 1 && !cabeCon(nombre.mid(p, toma))) --toma;
        toma = std::max(1, toma);
        QString trozo = nombre.mid(p, toma);
        p += toma;
        while (p < nombre.size() && nombre.at(p).isSpace()) ++p;   // the next piece starts at a word
        if (cortada || (out.size() + 1 == filas && p < nombre.size())) {
            trozo = trozo.trimmed();
            while (trozo.size() > 1 && !cabeCon(trozo)) trozo.chop(1);
            trozo += mas;
        }
        out << trozo;
    }
    return out;
}

}  // namespace frmagenda_vistas

namespace agv = frmagenda_vistas;

// ------------------------------------------------------------------ layout

void FrmAgenda::Prepara_Grids() {
    Coloca();
    // Day grids: labels, and the first row later than now on view. One flag
    // serves both grids: a morning row later than now keeps the afternoon
    // grid at its start.
    const QString ahora = QTime::currentTime().toString(QStringLiteral("HHmm"));
    bool desplazado = false;
    auto dia = [&](ui::Grid* g, int primeraHora, const QString& titulo, QHash<QString, int>& filas) {
        g->SetRows(97);
        g->SetCols(3);
        g->SetFixedRows(1);
        g->SetFixedCols(1);
        // Names start at the left: a long one keeps its first letters.
        g->SetColAlignment(1, ui::flexAlignLeftCenter);
        g->SetFixedAlignment(1, ui::flexAlignCenterCenter);
        g->SetTextMatrix(0, 1, titulo);
        filas.clear();
        int r = 1;
        for (int h = primeraHora; h < primeraHora + 8; ++h)
            for (int m = 0; m < 60; m += 5, ++r) {
                const QString etiqueta = agv::Dos(h) + QLatin1Char(':') + agv::Dos(m) + QLatin1Char(' ');
                g->SetTextMatrix(r, 0, etiqueta);
                filas.insert(etiqueta, r);
                if (!desplazado && agv::Dos(h) + agv::Dos(m) > ahora) {
                    desplazado = true;
                    g->SetTopRow(r);
                }
            }
    };
    dia(Grid1, 6, QStringLiteral("Citas de la mañana"), filasManana_);
    dia(Grid2, 14, QStringLiteral("Citas de la tarde"), filasTarde_);

    // Week grid: one merged label per hour over its four quarters.
    for (ui::Grid* g : {Grid3.data(), Grid4.data()}) {
        g->SetRows(97);
        g->SetCols(8);
        g->SetFixedRows(1);
        g->SetFixedCols(1);
    }
    Grid3->raise();
    Grid3->SetColAlignment(0, ui::flexAlignLeftCenter);
    for (int c = 1; c <= 7; ++c) {
        Grid3->SetColAlignment(c, ui::flexAlignLeftCenter);
        Grid3->SetFixedAlignment(c, ui::flexAlignCenterCenter);
    }
    for (int r = 1; r <= 96; ++r) Grid3->SetTextMatrix(r, 0, QStringLiteral("%1:00").arg((r - 1) / 4));
    // Rows as high as the views' font asks.
    const int alto = std::max(16, QFontMetrics(lblTruco->font()).height() + 4) * 15;
    // (The week's heading row is Coloca's: one or two lines for its columns.)
    for (ui::Grid* g : {Grid1.data(), Grid2.data(), Grid3.data()})
        for (int r = g == Grid3 ? 1 : 0; r <= 96; ++r) g->SetRowHeight(r, alto);
    Grid3->SetTopRow(33);
    Grid3->SetMergeCol(0, true);
}

// Places the bar, the grids, the panels and the bottom rows for the
// window's present size (at opening and whenever it is resized).
void FrmAgenda::Coloca() {
    QWidget* top = Widget();
    if (!top || !Grid1) return;
    const int ancho = top->width() * 15;
    const int alto = top->height() * 15;

    // The document panel at the right of the filter bar.
    Picture8->move(ui::twips(ancho - Picture8->width() * 15 - 250), Picture2->y());
    Picture2->resize(std::max(0, Picture8->x() - Picture2->x()), Picture2->height());

    // The two bottom button rows at the right, help texts and the check box
    // at the left, both blocks ending at the window's foot.
    const int pie = ui::twips(alto - 120);
    Picture1->move(ui::twips(ancho - Picture1->width() * 15 - 150), pie - Picture1->height());
    Picture7->move(ui::twips(ancho - Picture7->width() * 15 - 150), Picture1->y() - Picture7->height());
    const int textos = std::max(2000, Picture7->x() * 15 - 450);
    for (QLabel* l : {Label1.data(), Label3.data()})
        l->resize(ui::twips(textos), l->heightForWidth(ui::twips(textos)));
    chMostrar->adjustSize();
    const int bloque = Label1->height() + Label3->height() + ui::twips(150) + chMostrar->height();
    Label1->move(ui::twips(150), std::min(Picture7->y(), pie - bloque));
    Label3->move(ui::twips(150), Label1->y() + Label1->height());
    chMostrar->move(ui::twips(150), Label3->y() + Label3->height() + ui::twips(150));

    // The grids between the filter bar (with the document panel) and the
    // bottom blocks.
    const int arriba = std::max(Picture2->y() + Picture2->height(), Picture8->y() + Picture8->height()) * 15 + 60;
    const int w = std::max(3000, (ancho - 4 * agv::kL) / 2);
    const int h = std::max(1500, std::min(Picture7->y(), Label1->y()) * 15 - arriba - 100);
    ui::Place(Grid1, agv::kL, arriba, w, h);
    ui::Place(Grid2, 3 * agv::kL + w, arriba, w, h);
    ui::Place(Grid3, agv::kL, arriba, 3 * agv::kL + w + w - agv::kL, h);
    for (ui::Grid* g : {Grid1.data(), Grid2.data()}) {
        g->SetColWidth(0, 1200);
        g->SetColWidth(1, w - 1500);
        g->SetColWidth(2, 0);
    }
    Grid3->SetColWidth(0, 750);
    const int columna = std::max(300, static_cast<int>(std::lround((Grid3->width() * 15 - 400 - 750) / 7.0)));
    for (int c = 1; c <= 7; ++c) {
        Grid3->SetColWidth(c, columna);
        Grid4->SetColWidth(c, columna);
    }
    // A day's heading too wide for its column goes in two lines, the day's
    // name over its date: the heading row grows to hold them.
    const QFontMetrics letra(Grid3->font());
    int lineas = 1;
    for (int i = 0; i < 7; ++i) {
        const QString cabecera = QString::fromUtf8(agv::kDias[i]) + QStringLiteral("-00/00/0000");
        lineas = std::max(lineas, int(ui::HeadingLines(cabecera, letra, Grid3->columnWidth(1) - 6).count(u'\n')) + 1);
    }
    // The row on top stays the first one wholly in view under the heading
    // when the heading changes its height.
    const int primera = Grid3->TopRow();
    Grid3->SetRowHeight(0, std::max(Grid3->RowHeight(1), (lineas * letra.height() + 4) * 15));
    Grid3->SetTopRow(primera);
    // The week's names were cut for the columns' width: drawn again when it
    // changed (the window fitted to the area once shown, or resized).
    if (anchoSemana_ != 0 && anchoSemana_ != columna && boPermiteMostrar) Muestra();
}

// ------------------------------------------------------------------ redraw

bool FrmAgenda::Fecha(QDate* fecha) const {
    if (!txtFecha) return false;
    const QDate d = QDate::fromString(txtFecha->text().trimmed(), QStringLiteral("d/M/yyyy"));
    if (fecha) *fecha = d;
    return d.isValid();
}

// One day's appointments in the order of their start, through the date
// index; false when the query cannot be run.
bool FrmAgenda::Consulta_Dia(db::Database& base, const QDate& dia,
                             const std::function<void(const QString&, const QString&, int, long)>& pinta) {
    QString sql = QStringLiteral("SELECT ID, Nombre, Hora, Duracion FROM Cita WHERE Fecha = ?");
    QVariantList params{dia.toString(QStringLiteral("yyyyMMdd"))};
    if (!cmbTecnico->currentText().isEmpty()) {
        sql += QStringLiteral(" AND Tecnico = ?");
        params << cmbTecnico->currentText();
    }
    if (!cmbCliente->currentText().isEmpty()) {
        sql += QStringLiteral(" AND Nombre = ?");
        params << cmbCliente->currentText();
    }
    sql += QStringLiteral(" ORDER BY Val(Hora)");
    db::Err::Clear();
    db::Recordset rs = base.OpenRecordset(sql, params);
    if (!rs.IsOpen() || db::Err::Failed()) {
        rs.Close();
        return false;
    }
    for (; !rs.Eof(); rs.MoveNext())
        pinta(rs.FieldText(1), rs.FieldText(2), static_cast<int>(rs.FieldLong(3)), static_cast<long>(rs.FieldLong(0)));
    rs.Close();
    return true;
}

void FrmAgenda::Muestra() {
    if (!boPermiteMostrar || !IsLoaded() || !Grid1) return;
    QDate fecha;
    // A date box that holds no date leaves both views as they are.
    if (!Fecha(&fecha)) return;
    boPermiteMostrar = false;
    ui::WaitCursor espera;

    // Each yearly file is opened once for the whole redraw.
    QMap<int, db::Database> bases;
    QStringList noDisponibles;
    auto base_de = [&bases, &noDisponibles](int ano) -> db::Database* {
        auto it = bases.find(ano);
        if (it == bases.end()) {
            const QString ruta = agv::Ruta_Ano(ano);
            db::Database b;
            if (files::Exists(ruta)) {
                const QString fichero = files::FindExisting(ruta);
                if (db::IsUnavailable(fichero)) noDisponibles << fichero;
                else b = db::Database::Open(fichero);
            }
            it = bases.insert(ano, b);
        }
        return it->IsOpen() ? &it.value() : nullptr;
    };

    // Day view.
    iColor = 1;
    for (ui::Grid* g : {Grid1.data(), Grid2.data()}) {
        g->SetRedraw(false);
        for (int r = 1; r <= 96; ++r) g->SetRowTexts(r, {QString(), QString()}, 1, kLibre);
    }
    if (db::Database* base = base_de(fecha.year())) {
        auto pinta = [this](const QString& n, const QString& h, int d, long id) { Pinta_Cita_Dia(n, h, d, id); };
        if (!Consulta_Dia(*base, fecha, pinta)) {
            // A file without the table gets it, and the day is read again.
            Actualiza_Agenda();
            db::Err::Clear();
            iColor = 1;
            Consulta_Dia(*base, fecha, pinta);
        }
    }
    Grid1->SetRedraw(true);
    Grid2->SetRedraw(true);

    // Week view: Monday to Sunday of the week holding the date.
    iColor = 1;
    const QDate lunes = fecha.addDays(1 - fecha.dayOfWeek());
    Grid3->SetRedraw(false);
    for (int r = 1; r <= 96; ++r)
        for (int c = 1; c <= 7; ++c) {
            Grid3->SetTextMatrix(r, c, QString());
            Grid3->SetBackColorAt(r, c, kLibre);
            Grid4->SetTextMatrix(r, c, QString());
        }
    for (int i = 0; i < 7; ++i) {
        const QDate dia = lunes.addDays(i);
        Grid3->SetTextMatrix(0, i + 1, QString::fromUtf8(agv::kDias[i]) + QLatin1Char('-') +
                                           dia.toString(QStringLiteral("dd/MM/yyyy")));
        if (db::Database* base = base_de(dia.year())) Muestra_Dia_Semana(*base, dia, i + 1);
    }
    Grid3->SetRedraw(true);

    for (db::Database& b : bases) b.Close();
    db::Err::Clear();
    for (const QString& ruta : std::as_const(noDisponibles)) agv::Avisa_No_Disponible(Grid1.data(), ruta);
    boPermiteMostrar = true;
}

void FrmAgenda::Muestra_Dia_Semana(db::Database& base, const QDate& dia, int columna) {
    // A failing day is left empty, without a retry.
    Consulta_Dia(base, dia, [this, columna](const QString& n, const QString& h, int d, long id) {
        Pinta_Cita_Semana(n, h, d, id, columna);
    });
    db::Err::Clear();
}

void FrmAgenda::Pinta_Cita_Dia(const QString& nombre, const QString& hora, int duracion, long id) {
    // Rows of five minutes, to the nearest (1 or 2 minutes over go down).
    const int n = duracion > 0 ? (duracion + 2) / 5 : 0;
    if (n != 0) iColor = agv::Siguiente(iColor);
    const bool tarde = agv::Valor(hora) >= 1400;
    ui::Grid* g = tarde ? Grid2.data() : Grid1.data();
    const QHash<QString, int>& filas = tarde ? filasTarde_ : filasManana_;
    const int inicio = filas.value(Basico::Formatea_Hora(hora) + QLatin1Char(' '), 0);
    if (inicio == 0) return;   // off the five-minute steps or outside the grid's hours
    const QString clave = QString::number(id);
    // The name flows down the appointment's rows.
    const int cuantas = std::max(1, std::min(n, 96 - inicio + 1));
    const QStringList trozos = agv::Trozos(nombre, QFontMetrics(g->font()), g->ColWidth(1) / 15 - 8, cuantas);
    if (n == 0) {
        g->SetTextMatrix(inicio, 1, trozos.value(0));
        g->SetTextMatrix(inicio, 2, clave);
        return;
    }
    for (int r = inicio; r < inicio + n && r <= 96; ++r) {
        const int k = r - inicio;
        g->SetRowTexts(r, {k < trozos.size() ? trozos[k] : k == 0 ? QString() : g->TextMatrix(r, 1), clave}, 1,
                       kColores[iColor]);
    }
}

void FrmAgenda::Pinta_Cita_Semana(const QString& nombre, const QString& hora, int duracion, long id, int columna) {
    const int h = agv::Valor(hora.left(2));
    const int m = agv::Valor(hora.mid(2, 2));
    const int inicio = 4 * h + m / 15 + 1;
    const int n = duracion > 0 ? duracion / 15 : 0;
    if (n == 0) return;
    // The name flows over the rows, each holding the longest piece that fits
    // the column (less the cell's margins).
    const QFontMetrics medida(lblTruco->font());
    anchoSemana_ = Grid3->ColWidth(columna);
    const int cabe = anchoSemana_ / 15 - 8;
    const QString clave = QString::number(id);
    const QStringList trozos = agv::Trozos(nombre, medida, cabe, std::max(1, std::min(n, 96 - inicio + 1)));
    for (int r = inicio; r < inicio + n && r <= 96; ++r) {
        Grid3->SetBackColorAt(r, columna, kColores[iColor]);
        Grid3->SetTextMatrix(r, columna, trozos.value(r - inicio));
        Grid4->SetTextMatrix(r, columna, clave);
    }
    iColor = agv::Siguiente(iColor);
}

// ------------------------------------------------------------------ opening

void FrmAgenda::Abre_Cita() {
    ui::Grid* g = Grid_Activo_.data();
    if (!g || !txtFecha) return;
    QDate fecha;
    const bool valida = Fecha(&fecha);
    const int anoFecha = valida ? fecha.year() : QDate::currentDate().year();
    if (g == Grid1 || g == Grid2) {
        const QString clave = g->TextMatrix(g->Row(), 2);
        if (!clave.isEmpty() && clave.toLong() > 0) {
            frmCitas().Entrar(clave.toLong(), anoFecha, true);
        } else {
            const QString hora = g->TextMatrix(g->Row(), 0).trimmed();
            frmCitas().Entrar4(-1, QDate::currentDate().year(), txtFecha->text(), cmbTecnico->currentText(),
                               cmbCliente->currentText(), hora, true);
        }
        Muestra();
        return;
    }
    if (g != Grid3) return;
    const int r = Grid3->Row();
    const int c = Grid3->Col();
    const QString clave = Grid4->TextMatrix(r, c);
    if (!clave.isEmpty() && clave.toLong() > 0) {
        // A stored appointment lives in the file of its column's day, which a
        // week across New Year may put in the other year.
        const QString cabecera = Grid3->TextMatrix(0, c);
        const QDate dia = QDate::fromString(cabecera.mid(cabecera.indexOf(QLatin1Char('-')) + 1),
                                            QStringLiteral("dd/MM/yyyy"));
        frmCitas().Entrar(clave.toLong(), dia.isValid() ? dia.year() : anoFecha, true);
        Muestra();
        return;
    }
    const QString hora = agv::Dos((r - 1) / 4) + QLatin1Char(':') + agv::Dos(((r - 1) % 4) * 15);
    frmCitas().Entrar4(-1, QDate::currentDate().year(), txtFecha->text(), cmbTecnico->currentText(),
                       cmbCliente->currentText(), hora, true);
}

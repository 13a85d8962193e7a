/*
 * Shows a modal month grid and turns clicks into a date held in dia_, mes_ and ano_. Abre and
 * Entra set those fields and noElegida_, then show the window; Build makes the fixed widgets, and
 * Load makes the cells and paints the month. The Pulsa_ methods change the fields and repaint
 * through Refresca_Calendario, and the ones that choose a date clear noElegida_ before Close. The
 * day may pass the month's end while the user moves about, and Fecha_Mostrada cuts it to the last
 * day when the text is made.
 */
#include "common/frmCalendar.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>

GARVENDO_FORM_IMPL(FrmCalendar, frmCalendar)

namespace {

// Sizes of the templates, in twips.
constexpr int kCalDiaAncho = 975;
constexpr int kCalDiaAlto = 495;
constexpr int kCalNombreAlto = 375;
constexpr int kCalMesAlto = 420;
constexpr int kCalFlechaAncho = 375;
constexpr int kCalAnoAlto = 375;
constexpr int kCalBotonAncho = 1575;
constexpr int kCalBotonAlto = 495;

// Colours have red in the low byte and blue in the high one: 0x0000FF is red, 0x00FFFF is red plus
// green, so yellow.
constexpr int kCalBlanco = 0xFFFFFF;
constexpr int kCalAmarillo = 0x00FFFF;
constexpr int kCalRojo = 0x0000FF;
constexpr int kCalAzul = 0xFF0000;
constexpr int kCalFondoMes = 0xE0E0E0;

// Entry 0 is a filler so that the month number is the index; kCalDiasSemana does the same for
// Monday 1 to Sunday 7.
const char* const kCalMeses[] = {"", "Ene", "Feb", "Mar", "Abr", "May", "Jun",
                              "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
const char* const kCalDiasSemana[] = {"", "L", "M", "X", "J", "V", "S", "D"};

void CalColores(QLabel* label, int fondo, int texto) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, ui::VbColor(fondo));
    palette.setColor(QPalette::WindowText, ui::VbColor(texto));
    label->setPalette(palette);
}

void CalFondo(QLabel* label, int fondo) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, ui::VbColor(fondo));
    label->setPalette(palette);
}

QLabel* CalCelda(QWidget* parent, const QString& name, int fondo, int texto, double puntos, bool negrita) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Without this the palette's Window colour set by CalColores and CalFondo would not be
    // painted.
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(puntos);
    font.setBold(negrita);
    label->setFont(font);
    CalColores(label, fondo, texto);
    return label;
}

void CalColoca(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(ui::twips(left), ui::twips(top), ui::twips(width), ui::twips(height));
}

int CalDiasDelMes(int mes, int ano) {
    // An invalid date gives 0 days, so mes must be 1 to 12 and ano a real year; February 2024
    // gives 29.
    return QDate(ano, mes, 1).daysInMonth();
}

}  // namespace

FrmCalendar::FrmCalendar() : ui::Form(QStringLiteral("frmCalendar"), false) {}

// ------------------------------------------------------------------ services

QString FrmCalendar::Devuelve_Fecha(const QString& Fecha_Entrada) {
    // Month and year clicks write straight to the fields, so after a cancel the text has the month
    // and year last shown, not those passed in.
    Abre(Fecha_Entrada, true);
    return Fecha_Mostrada();
}

void FrmCalendar::Fija_Fecha(QWidget* Objeto) {
    if (!Objeto) return;
    QString texto;
    if (auto* edit = qobject_cast<QLineEdit*>(Objeto)) texto = edit->text();
    else if (auto* combo = qobject_cast<QComboBox*>(Objeto)) texto = combo->currentText();
    else texto = Objeto->property("text").toString();
    Abre(texto, true);
    // Still true after Cancelar or Esc, and Objeto then keeps its text.
    if (noElegida_) return;
    const QString fecha = Fecha_Mostrada();
    if (auto* edit = qobject_cast<QLineEdit*>(Objeto)) edit->setText(fecha);
    else if (auto* combo = qobject_cast<QComboBox*>(Objeto)) combo->setEditText(fecha);
    else Objeto->setProperty("text", fecha);
}

void FrmCalendar::Entra(unsigned char Dia_Entrada, unsigned char Mes_Entrada, short Ano_Entrada) {
    // Each part is checked alone: 31, 2, 2023 is kept as it is, while day 0 or month 13 becomes 1
    // and year 0 becomes the current year.
    dia_ = Dia_Entrada >= 1 && Dia_Entrada <= 31 ? Dia_Entrada : 1;
    mes_ = Mes_Entrada >= 1 && Mes_Entrada <= 12 ? Mes_Entrada : 1;
    ano_ = Ano_Entrada >= 1 && Ano_Entrada <= 9999 ? Ano_Entrada : short(QDate::currentDate().year());
    noElegida_ = true;
    if (IsLoaded()) Refresca_Calendario();
    ShowModal();
}

QString FrmCalendar::Fecha_Mostrada() const {
    // Day 31 with February 2023 gives 28/02/2023; dia_ itself stays 31.
    const int dia = std::min<int>(dia_, CalDiasDelMes(mes_, ano_));
    return QStringLiteral("%1/%2/%3")
        .arg(dia, 2, 10, QLatin1Char('0'))
        .arg(int(mes_), 2, 10, QLatin1Char('0'))
        .arg(int(ano_), 4, 10, QLatin1Char('0'));
}

void FrmCalendar::Abre(const QString& fecha, bool centrar) {
    int ano = 0, mes = 0, dia = 0;
    // Text that is no date, or a year with more than four digits, falls back to today. The test
    // comes before the casts below, as the fields are narrow.
    if (!Basico::ParseDate(fecha, ano, mes, dia) || ano > 9999) {
        const QDate hoy = QDate::currentDate();
        ano = hoy.year();
        mes = hoy.month();
        dia = hoy.day();
    }
    dia_ = static_cast<unsigned char>(dia);
    mes_ = static_cast<unsigned char>(mes);
    ano_ = static_cast<short>(ano);
    // Reset at each opening, or a choice made in an earlier one would still count.
    noElegida_ = true;
    // The fields are set by now, because both paths paint from them.
    if (IsLoaded()) Refresca_Calendario();
    else Widget();   // the load handler lays the month out
    if (centrar) Basico::Centra_Formulario(*this);
    ShowModal();
}

// ------------------------------------------------------------------ clicks

void FrmCalendar::Pulsa_Dia(int celda) {
    if (celda < 1 || celda > 42 || !IsLoaded()) return;
    // The cell number shifts with the weekday of day 1, so the day is read from the cell's text;
    // blank cells are outside the month and do nothing.
    const QString texto = lblDia[celda]->text();
    if (texto.isEmpty()) return;
    dia_ = static_cast<unsigned char>(texto.toInt());
    Refresca_Calendario();
    // Goes before Close, since Fija_Fecha reads the flag once the modal opening ends.
    noElegida_ = false;
    Close();
}

void FrmCalendar::Pulsa_Mes(int mes) {
    if (mes < 1 || mes > 12) return;
    // dia_ is left alone: with 31 shown, a move to February and on to March highlights 31 again.
    mes_ = static_cast<unsigned char>(mes);
    Refresca_Calendario();
}

void FrmCalendar::Pulsa_Flecha(int indice) {
    // Worked out as int and tested before it is stored, so a step past 1 or 9999 leaves the year
    // as it was.
    const int ano = ano_ + (indice == 0 ? -1 : 1);
    if (ano < 1 || ano > 9999) return;
    ano_ = static_cast<short>(ano);
    Refresca_Calendario();
}

void FrmCalendar::Pulsa_Hoy() {
    const QDate hoy = QDate::currentDate();
    dia_ = static_cast<unsigned char>(hoy.day());
    mes_ = static_cast<unsigned char>(hoy.month());
    ano_ = static_cast<short>(hoy.year());
    Refresca_Calendario();
    noElegida_ = false;
    Close();
}

void FrmCalendar::Pulsa_OK() {
    noElegida_ = false;
    Close();
}

// ------------------------------------------------------------------ window

void FrmCalendar::Build(QWidget* top) {
    SetCaption(QStringLiteral("Calendario"));

    Calendario = new QWidget(top);
    Calendario->setObjectName(QStringLiteral("Calendario"));
    lblAno = new QLabel(Calendario);
    lblAno->setObjectName(QStringLiteral("lblAno"));
    lblAno->setAlignment(Qt::AlignCenter);
    QFont fontAno(QStringLiteral("Tahoma"));
    fontAno.setPointSizeF(9.75);
    fontAno.setBold(true);
    lblAno->setFont(fontAno);
    for (int i = 0; i < 2; ++i) {
        pctFlecha[i] = new QLabel(i == 0 ? QStringLiteral("◀") : QStringLiteral("▶"), Calendario);
        pctFlecha[i]->setObjectName(QStringLiteral("pctFlecha(%1)").arg(i));
        pctFlecha[i]->setAlignment(Qt::AlignCenter);
        pctFlecha[i]->setToolTip(i == 0 ? QStringLiteral("Año anterior") : QStringLiteral("Año siguiente"));
        ui::OnClick(pctFlecha[i], [this, i] { Pulsa_Flecha(i); });
    }
    pctMes = new QWidget(Calendario);
    pctMes->setObjectName(QStringLiteral("pctMes"));
    pctCalendar = new QWidget(Calendario);
    pctCalendar->setObjectName(QStringLiteral("pctCalendar"));

    cmdHoy = new QPushButton(QStringLiteral("Hoy"), Calendario);
    cmdHoy->setObjectName(QStringLiteral("cmdHoy"));
    cmdHoy->setToolTip(QStringLiteral("Elegir la fecha de hoy"));
    cmdOK = new QPushButton(QStringLiteral("Aceptar"), top);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Elegir la fecha mostrada"));
    Command7 = new QPushButton(QStringLiteral("Cancelar"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setToolTip(QStringLiteral("Salir sin elegir (Esc)"));

    QObject::connect(cmdHoy, &QPushButton::clicked, top, [this] { Pulsa_Hoy(); });
    QObject::connect(cmdOK, &QPushButton::clicked, top, [this] { Pulsa_OK(); });
    // noElegida_ stays true on this way out.
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
}

void FrmCalendar::Load() {
    // The cells have to exist before Rellena_Mes writes to them.
    Construye_Calendario();
    Rellena_Mes();
}

bool FrmCalendar::KeyPress(int key, Qt::KeyboardModifiers) {
    // Esc is only armed here; KeyUp closes the window, and only when ReleaseArmedKey accepts the
    // release.
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmCalendar::KeyUp(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Escape || !ReleaseArmedKey(key)) return false;
    Close();
    return true;
}

void FrmCalendar::Construye_Calendario() {
    // Weekday header and the six rows of seven day cells.
    for (int i = 1; i <= 7; ++i) {
        lblNombre[i] = CalCelda(pctCalendar, QStringLiteral("lblNombre(%1)").arg(i), 0x808080, 0xFFFFFF, 9.75, true);
        lblNombre[i]->setText(QLatin1String(kCalDiasSemana[i]));
        // The header sits right above the first row of days.
        CalColoca(lblNombre[i], (i - 1) * kCalDiaAncho, kCalDiaAlto - kCalNombreAlto, kCalDiaAncho, kCalNombreAlto);
    }
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 7; ++c) {
            // Cells count from 1 along the rows: row 2, column 3 is cell 10. Slot 0 of the array
            // stays unused.
            const int n = (r - 1) * 7 + c;
            lblDia[n] = CalCelda(pctCalendar, QStringLiteral("lblDia(%1)").arg(n), kCalBlanco, kCalAzul, 14.25, false);
            CalColoca(lblDia[n], (c - 1) * kCalDiaAncho, r * kCalDiaAlto, kCalDiaAncho, kCalDiaAlto);
            ui::OnClick(lblDia[n], [this, n] { Pulsa_Dia(n); });
        }
    const int calendarAncho = 7 * kCalDiaAncho;
    // Seven heights: six rows of days plus the first 495 twips, whose lower 375 hold the weekday
    // header.
    const int calendarAlto = 7 * kCalDiaAlto;

    // 6825 / 6 is 1137, which leaves 3 twips free at the right of the months.
    const int mesAncho = calendarAncho / 6;
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 6; ++c) {
            const int m = (r - 1) * 6 + c;
            lblMes[m] = CalCelda(pctMes, QStringLiteral("lblMes(%1)").arg(m), kCalFondoMes, 0xC00000, 12, false);
            lblMes[m]->setText(QLatin1String(kCalMeses[m]));
            CalColoca(lblMes[m], (c - 1) * mesAncho, (r - 1) * kCalMesAlto, mesAncho, kCalMesAlto);
            ui::OnClick(lblMes[m], [this, m] { Pulsa_Mes(m); });
        }
    const int mesAlto = 2 * kCalMesAlto;

    // The year line, the months, the days and the today button, one under another.
    CalColoca(lblAno, kCalFlechaAncho, 0, calendarAncho - 2 * kCalFlechaAncho, kCalAnoAlto);
    CalColoca(pctFlecha[0], 0, 0, kCalFlechaAncho, kCalAnoAlto);
    CalColoca(pctFlecha[1], calendarAncho - kCalFlechaAncho, 0, kCalFlechaAncho, kCalAnoAlto);
    CalColoca(pctMes, 0, kCalAnoAlto, calendarAncho, mesAlto);
    const int calendarTop = kCalAnoAlto + mesAlto;
    CalColoca(pctCalendar, 0, calendarTop, calendarAncho, calendarAlto);
    const int hoyTop = calendarTop + calendarAlto;
    CalColoca(cmdHoy, (calendarAncho - kCalBotonAncho) / 2, hoyTop, kCalBotonAncho, kCalBotonAlto);
    const int calendarioAlto = hoyTop + kCalBotonAlto;
    lblAno->raise();

    constexpr int margen = 50;
    CalColoca(Calendario, margen, margen, calendarAncho, calendarioAlto);
    const int botonesTop = margen + calendarioAlto + 100;
    const int command7Left = margen + calendarAncho - 100 - kCalBotonAncho;
    CalColoca(Command7, command7Left, botonesTop, kCalBotonAncho, kCalBotonAlto);
    CalColoca(cmdOK, command7Left - 100 - kCalBotonAncho, botonesTop, kCalBotonAncho, kCalBotonAlto);
    // With the sizes above, botonesTop is 50 + 5175 + 100 = 5325, so the client area is 7025 by
    // 5920 twips.
    SetClientSize(4 * margen + calendarAncho, botonesTop + kCalBotonAlto + 100);
}

void FrmCalendar::Rellena_Mes() {
    // Position of day 1 in the first row, Monday 1 .. Sunday 7.
    int p = QDate(ano_, mes_, 1).dayOfWeek();
    // May 2024 starts on a Wednesday, so p is 3: cells 1 and 2 are blanked, day 1 goes in cell 3
    // and day 31 in cell 33.
    for (int i = 1; i < p; ++i) {
        lblDia[i]->clear();
        CalFondo(lblDia[i], kCalBlanco);
    }
    const int dias = CalDiasDelMes(mes_, ano_);
    for (int d = 1; d <= 31 && p <= 42; ++d) {
        CalFondo(lblDia[p], d == dia_ ? kCalAmarillo : kCalBlanco);
        if (d <= dias) {
            lblDia[p]->setText(QString::number(d));
            const bool domingo = QDate(ano_, mes_, d).dayOfWeek() == 7;
            CalColores(lblDia[p], d == dia_ ? kCalAmarillo : kCalBlanco, domingo ? kCalRojo : kCalAzul);
            ++p;
        } else {
            lblDia[p]->clear();
        }
    }
    // Blanks the rest of the grid, and also takes back the yellow the loop above can leave after
    // the last day when dia_ is past the month's end.
    for (int i = p; i <= 42; ++i) {
        lblDia[i]->clear();
        CalFondo(lblDia[i], kCalBlanco);
    }
    for (int m = 1; m <= 12; ++m) CalFondo(lblMes[m], m == mes_ ? kCalAmarillo : kCalFondoMes);
    lblAno->setText(QStringLiteral("%1").arg(int(ano_), 4, 10, QLatin1Char('0')));
}

void FrmCalendar::Refresca_Calendario() {
    // Before Load there are no cells to paint; the fields keep the change and Load paints it.
    if (IsLoaded() && lblDia[1]) Rellena_Mes();
}

/*
 * Edits the currency settings kept in money.jpg and formats amounts with the decimals stored
 * there. The base class builds the window, fills its boxes when it loads, checks them and writes
 * them back, while the derived window supplies the control names and decides what accepting does.
 * Controls are looked up by object name, so the names set in Build and those used later must
 * agree. The formatters do not touch the controls; they go to the file through the monedas
 * functions. After a save the currency state has to be reloaded, or the program would go on with
 * the old one.
 */
#include "settings/frmMonedas.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <string>

// ------------------------------------------------------------ shared window

FrmMonedasBase::FrmMonedasBase(const QString& formName, bool mdiChild, const Controles& controles)
    : ui::Form(formName, mdiChild), controles_(controles) {}

// Common path of the two formatters; `totales` chooses between the decimals of document totals and
// those of article lines. Revisa_Fichero goes first because an override may bring the file up to
// date, and the decimals must be read after that. Both failures return a null text, never a
// half-formatted amount.
QString FrmMonedasBase::Formatea(const QString& Tipo_Moneda, double Cantidad, bool totales) {
    if (!Revisa_Fichero()) return QString();
    QString decimales;
    if (!monedas::Lee_Decimales(Tipo_Moneda, totales, decimales)) return QString();
    return monedas::Formatea(Cantidad, monedas::Decimales(decimales));
}

QString FrmMonedasBase::Formato_Moneda_Articulo(const QString& Tipo_Moneda, double Cantidad) {
    return Formatea(Tipo_Moneda, Cantidad, false);
}

QString FrmMonedasBase::Formato_Moneda_Final(const QString& Tipo_Moneda, double Cantidad) {
    return Formatea(Tipo_Moneda, Cantidad, true);
}

// Works on the formatted text, not on the number, so the rounding is the one the settings give.
// With two decimals, -1234.567 becomes "-1234.57"; the sign is set aside, "1234" is grouped as
// "1.234", and the parts are joined as "-1.234,57".
QString FrmMonedasBase::Importe_Escrito(double Cantidad) {
    QString cifra = Formato_Moneda_Final(QStringLiteral("1"), Cantidad);
    // A failed reading gives a null text, which also counts as empty, and two decimals are used
    // instead. The error it recorded is then cleared, since the caller does get a usable amount.
    if (cifra.isEmpty()) cifra = monedas::Formatea(Cantidad, 2);
    db::Err::Clear();
    const bool negativo = cifra.startsWith(QLatin1Char('-'));
    // The sign must be off before grouping, as it would count as a digit: "-123" would come out as
    // "-.123".
    if (negativo) cifra.remove(0, 1);
    const qsizetype punto = cifra.indexOf(QLatin1Char('.'));
    const QString entera = punto < 0 ? cifra : cifra.left(punto);
    QString agrupada;
    for (qsizetype i = 0; i < entera.size(); ++i) {
        // A point goes before a digit when the digits left, this one included, are a multiple of
        // three. In "1234567" that happens at i = 1 (six left) and i = 4 (three left), giving
        // "1.234.567". The test i > 0 keeps "123" from starting with a point.
        if (i > 0 && (entera.size() - i) % 3 == 0) agrupada += QLatin1Char('.');
        agrupada += entera.at(i);
    }
    if (punto >= 0) agrupada += QLatin1Char(',') + cifra.mid(punto + 1);
    return (negativo ? QStringLiteral("-") : QString()) + agrupada;
}

// Builds the window shared by the derived forms. What differs between them comes from controles_:
// the names of the four name and symbol boxes and the label of the totals decimals. The values are
// not set here but in Load.
void FrmMonedasBase::Build(QWidget* top) {
    SetCaption(QStringLiteral("Monedas"));
    SetSize(5400, 5700);
    auto* main = new QVBoxLayout(top);

    auto* frMoneda = new QGroupBox(QStringLiteral("Moneda"), top);
    frMoneda->setObjectName(QStringLiteral("Frame1"));
    auto* g1 = new QGridLayout(frMoneda);
    auto* lblNombre = new QLabel(QStringLiteral("Nombre:"), frMoneda);
    lblNombre->setObjectName(QStringLiteral("Label1"));
    auto* lblSimbolo = new QLabel(QStringLiteral("Símbolo:"), frMoneda);
    lblSimbolo->setObjectName(QStringLiteral("Label2"));
    auto* nombre = new QLineEdit(frMoneda);
    nombre->setObjectName(controles_.nombre);
    auto* simbolo = new QLineEdit(frMoneda);
    simbolo->setObjectName(controles_.simbolo);
    // This box and simboloLibre are hidden and never added to the grid, so they take no room; they
    // exist just so that their names can be found.
    auto* nombreLibre = new QLineEdit(frMoneda);
    nombreLibre->setObjectName(controles_.nombreLibre);
    nombreLibre->hide();
    auto* simboloLibre = new QLineEdit(frMoneda);
    simboloLibre->setObjectName(controles_.simboloLibre);
    simboloLibre->hide();
    lblNombre->setBuddy(nombre);
    lblSimbolo->setBuddy(simbolo);
    g1->addWidget(lblNombre, 0, 0);
    g1->addWidget(nombre, 0, 1);
    g1->addWidget(lblSimbolo, 1, 0);
    g1->addWidget(simbolo, 1, 1);
    main->addWidget(frMoneda);

    auto* frDecimales = new QGroupBox(QStringLiteral("Decimales"), top);
    frDecimales->setObjectName(QStringLiteral("Frame2"));
    auto* g2 = new QGridLayout(frDecimales);
    auto* decMon = new QLineEdit(frDecimales);
    decMon->setObjectName(QStringLiteral("txtDecMon2"));
    auto* decFin = new QLineEdit(frDecimales);
    decFin->setObjectName(QStringLiteral("txtDecFin2"));
    auto* lblDecMon = new QLabel(QStringLiteral("decimales en artículos"), frDecimales);
    lblDecMon->setObjectName(QStringLiteral("Label3"));
    auto* lblDecFin = new QLabel(controles_.textoTotales, frDecimales);
    lblDecFin->setObjectName(QStringLiteral("Label4"));
    g2->addWidget(decMon, 0, 0);
    g2->addWidget(lblDecMon, 0, 1);
    g2->addWidget(decFin, 1, 0);
    g2->addWidget(lblDecFin, 1, 1);
    g2->setColumnStretch(1, 1);
    main->addWidget(frDecimales);

    auto* ayuda = new QLabel(QStringLiteral("AYUDA PARA FIJAR LOS DECIMALES."), top);
    ayuda->setObjectName(QStringLiteral("Label12"));
    QFont negrita = ayuda->font();
    negrita.setBold(true);
    ayuda->setFont(negrita);
    main->addWidget(ayuda);
    auto* texto = new QLabel(top);
    texto->setObjectName(QStringLiteral("Label11"));
    texto->setWordWrap(true);
    main->addWidget(texto, 1);

    auto* botones = new QHBoxLayout;
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar (F6)"), top);
    aceptar->setObjectName(QStringLiteral("Command1"));
    auto* salir = new QPushButton(QStringLiteral("Salir (Esc)"), top);
    salir->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* b : {aceptar, salir}) {
        b->setAutoDefault(false);  // Enter is handled by the window's keys
        b->setDefault(false);
    }
    botones->addStretch(1);
    botones->addWidget(aceptar);
    botones->addWidget(salir);
    main->addLayout(botones);

    // The box with the focus is yellow, as in every window.
    QObject* resalte = Basico::Filtro_Resalte(top);
    for (QLineEdit* e : {nombre, simbolo, decMon, decFin}) e->installEventFilter(resalte);

    // Acepta_Monedas is virtual, so the button runs the version of the derived window.
    QObject::connect(aceptar, &QPushButton::clicked, top, [this] { Acepta_Monedas(); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Cancela(); });
}

void FrmMonedasBase::Load() {
    CentreInMain();
    Ctl<QLabel>(QStringLiteral("Label11"))
        ->setText(QStringLiteral("Decimales en artículos: número de decimales con los que desea "
                                 "trabajar por línea de Factura o Documento.") +
                  QStringLiteral("Decimales en totales de Factura: número de decimales con los que "
                                 "desea trabajar en los totales finales de la Factura o Documento."));
    Muestra_Monedas();
}

void FrmMonedasBase::Muestra_Monedas() {
    // Of the lines read, index 0 is the name, 4 the article decimals, 6 the totals decimals and 8
    // the symbol. The at() calls need an entry at index 8 even when the file is missing or short,
    // so Lee_Lineas must fill up its list.
    const QStringList l = monedas::Lee_Lineas(10);
    // The decimals lines are numbers: shown in general form when they are.
    auto numero = [](const QString& line) {
        // A line such as "2.0" or " 2 " is shown as "2", which Comprueba_Decimales accepts. Text
        // that is no number is shown trimmed, so the user can see and correct it.
        bool ok = false;
        const double v = line.trimmed().toDouble(&ok);
        return ok ? QString::number(v, 'g', 15) : line.trimmed();
    };
    Ctl<QLineEdit>(controles_.nombre)->setText(l.at(0));
    Ctl<QLineEdit>(QStringLiteral("txtDecMon2"))->setText(numero(l.at(4)));
    Ctl<QLineEdit>(QStringLiteral("txtDecFin2"))->setText(numero(l.at(6)));
    Ctl<QLineEdit>(controles_.simbolo)->setText(l.at(8));
}

// Does no checking of its own: Comprueba_Decimales has to run first, as FrmMonedas::Acepta_Monedas
// does.
bool FrmMonedasBase::Graba_Monedas() {
    return monedas::Graba(Ctl<QLineEdit>(controles_.nombre)->text(),
                          Ctl<QLineEdit>(QStringLiteral("txtDecMon2"))->text(),
                          Ctl<QLineEdit>(QStringLiteral("txtDecFin2"))->text(),
                          Ctl<QLineEdit>(controles_.simbolo)->text());
}

void FrmMonedasBase::Cancela() { Close(); }

bool FrmMonedasBase::Comprueba_Decimales() {
    for (const char* name : {"txtDecMon2", "txtDecFin2"}) {
        auto* box = Ctl<QLineEdit>(QString::fromLatin1(name));
        // A whole number of decimals, as many at most as the formatters
        // write: "2,5", "-1" or "1e308" would be stored as one thing and
        // formatted as another.
        const QString text = box->text().trimmed();
        // Two characters are enough for the maximum of 30, and the limit also keeps toInt far from
        // overflow. It refuses "007" as well, while "07" passes as 7. Only the digits 0 to 9 are
        // accepted, so a sign, a comma or an exponent fails; "31" gets through here and is refused
        // by the range test.
        bool ok = !text.isEmpty() && text.size() <= 2;
        for (const QChar c : text) ok = ok && c >= u'0' && c <= u'9';
        if (!ok || text.toInt() > kDecimalesMaximos) {
            ui::MsgBox(QStringLiteral("Introduzca un valor válido: el número de decimales ha de ser un número entero "
                                      "de 0 a %1.")
                           .arg(kDecimalesMaximos),
                       ui::vbExclamation, QStringLiteral("Atención"));
            // The bad text is selected so that typing replaces it. Returning at once leaves the
            // second box for the next attempt, so there is one message at a time.
            box->setFocus();
            box->selectAll();
            return false;
        }
    }
    return true;
}

bool FrmMonedasBase::KeyPress(int key, Qt::KeyboardModifiers) {
    // The keys act when released; Enter is never a default button.
    ArmKey(key);
    // Enter is claimed even where it does not accept, so a window with enterAcepta false simply
    // ignores it.
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmMonedasBase::KeyUp(int key, Qt::KeyboardModifiers) {
    // enterAcepta comes from the derived window; FrmMonedas passes false, so there only F6 accepts
    // from the keyboard.
    return AcceptCancelOnRelease(key, [this] { Acepta_Monedas(); }, controles_.enterAcepta);
}

// ------------------------------------------------------------ frmMonedas

FrmMonedas::FrmMonedas()
    : FrmMonedasBase(QStringLiteral("frmMonedas"), true,
                     Controles{QStringLiteral("Text2"), QStringLiteral("Text5"),
                               QStringLiteral("Text1"), QStringLiteral("Text4"),
                               QStringLiteral("decimales en totales del documento"), false}) {}

// Handlers of waiting clicks and keys run inside this call, so a caller must expect windows and
// values to have changed when it returns.
void FrmMonedas::Actualiza() { QCoreApplication::processEvents(); }

void FrmMonedas::Establece_Valores() {
    // Read afresh: the file may be new (the settings, a restored copy). From
    // then on the formatters keep the state up to date with the file.
    monedas::Olvida();
    // An error already pending is kept aside, because a failed load may record its own over it. On
    // failure that one is cleared and the earlier one, if its number was not 0, is put back.
    const int numero = db::Err::Number();
    const QString descripcion = db::Err::Description();
    // A missing file leaves the state as it was, and no error of its own.
    if (!monedas::Establece_Estado()) {
        db::Err::Clear();
        if (numero != 0) db::Err::Raise(numero, descripcion);
    }
}

// The order is check, write, reload, close. A bad box stops it before the file is touched, and a
// failed write returns before the reload, so the state in memory stays as it was and the typed
// values remain in the window.
void FrmMonedas::Acepta_Monedas() {
    if (!Comprueba_Decimales()) return;
    if (!Graba_Monedas()) {
        ui::MsgBox(QStringLiteral("No se ha podido grabar la configuración de monedas en ") +
                       monedas::Fichero() + QStringLiteral("."),
                   ui::vbExclamation);
        return;
    }
    // Must follow the writing, since it takes the new values from the file and not from the boxes.
    Establece_Valores();
    Close();
}

GARVENDO_FORM_IMPL(FrmMonedas, frmMonedas)

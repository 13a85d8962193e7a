#include "settings/frmMonedas.h"

#include "common/Basico.h"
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

// ------------------------------------------------------------ currency state

namespace Basico {

QString Nombre_Moneda1;
QString Nombre_Moneda2;
QString Moneda_Activa;
double Cambio_Monedas = 0;
QString Simbolo_Moneda1;
QString Simbolo_Moneda2;

QString Formato_Moneda(double Cantidad) {
    return frmMonedas().Formato_Moneda_Articulo(QStringLiteral("1"), Cantidad);
}

}  // namespace Basico

// --------------------------------------------------------- money.jpg helpers

namespace monedas {

namespace {

constexpr int kErrFicheroNoEncontrado = 53;
constexpr int kErrFinDeFichero = 62;

// A line as the windows show it: a quoted line loses its quotes.
QString SinComillas(const QString& line) {
    if (!line.trimmed().startsWith(u'"')) return line;
    files::ItemReader r;
    r.OpenText(line);
    return r.NextText();
}

bool EsMonedaUno(const QString& Tipo_Moneda) {
    bool ok = false;
    const double v = Tipo_Moneda.trimmed().toDouble(&ok);
    return ok && v == 1.0;
}

}  // namespace

QString Fichero() {
    return files::FindExisting(Basico::Ruta_Fichero(QStringLiteral("money.jpg")));
}

int Decimales(const QString& item) {
    bool ok = false;
    const double v = item.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0) return 0;
    if (v >= 30) return 30;
    return static_cast<int>(std::nearbyint(v));
}

QString Formatea(double Cantidad, int decimales) {
    if (!std::isfinite(Cantidad)) Cantidad = 0;
    if (decimales < 0) decimales = 0;
    const bool negativo = Cantidad < 0;

    // The amount's 15 significant digits: d.dddddddddddddde±x.
    const QString sci = QString::number(std::fabs(Cantidad), 'e', 14);
    const qsizetype e = sci.indexOf(u'e');
    QString mant = sci.left(e);
    mant.remove(u'.');
    std::string digits = mant.toStdString();
    int enteros = sci.mid(e + 1).toInt() + 1;  // digits before the point
    if (enteros <= 0) {
        digits.insert(0, static_cast<size_t>(1 - enteros), '0');
        enteros = 1;
    }
    if (static_cast<int>(digits.size()) < enteros) digits.append(enteros - digits.size(), '0');

    const int guardar = enteros + decimales;
    if (static_cast<int>(digits.size()) > guardar) {
        const bool sube = digits[guardar] >= '5';  // half away from zero
        digits.resize(guardar);
        if (sube) {
            int i = guardar - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++enteros;
            } else {
                ++digits[i];
            }
        }
    } else {
        digits.append(guardar - digits.size(), '0');
    }

    std::string entera = digits.substr(0, enteros);
    const std::string fraccion = digits.substr(enteros);
    const size_t primero = entera.find_first_not_of('0');
    entera = primero == std::string::npos ? "0" : entera.substr(primero);

    QString out = QString::fromStdString(entera);
    if (decimales > 0) out += u'.' + QString::fromStdString(fraccion);
    if (negativo && digits.find_first_not_of('0') != std::string::npos) out.prepend(u'-');
    return out;
}

bool Lee_Decimales(const QString& Tipo_Moneda, bool totales, QString& decimales) {
    const QString path = Fichero();
    files::ItemReader r;
    if (!files::Exists(path) || !r.Open(path)) {
        db::Err::Raise(kErrFicheroNoEncontrado, QStringLiteral("No se encuentra el fichero money.jpg."));
        return false;
    }
    const int item = (totales ? 7 : 5) + (EsMonedaUno(Tipo_Moneda) ? 0 : 1);
    for (int i = 1; i <= item; ++i) {
        if (r.AtEnd()) {
            db::Err::Raise(kErrFinDeFichero,
                           QStringLiteral("El fichero money.jpg no tiene todos sus valores."));
            return false;
        }
        decimales = r.NextText();
    }
    return true;
}

QStringList Lee_Lineas(int count) {
    QStringList lines;
    files::ReadLines(Fichero(), lines);  // a missing file gives no lines
    QStringList out;
    for (int i = 0; i < count; ++i) out.append(i < lines.size() ? SinComillas(lines.at(i)) : QString());
    return out;
}

bool Graba(const QString& nombre, const QString& decArticulos, const QString& decTotales,
           const QString& simbolo) {
    files::ItemWriter w;
    w.Text(nombre);
    w.Text(nombre);
    w.Number(2);
    w.Number(1);
    w.Text(decArticulos);
    w.Text(decArticulos);
    w.Text(decTotales);
    w.Text(decTotales);
    w.Text(simbolo);
    w.Text(simbolo);
    return w.Save(Fichero());
}

}  // namespace monedas

// ------------------------------------------------------------ shared window

FrmMonedasBase::FrmMonedasBase(const QString& formName, bool mdiChild, const Controles& controles)
    : ui::Form(formName, mdiChild), controles_(controles) {}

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
    const QStringList l = monedas::Lee_Lineas(10);
    // The decimals lines are numbers: shown in general form when they are.
    auto numero = [](const QString& line) {
        bool ok = false;
        const double v = line.trimmed().toDouble(&ok);
        return ok ? QString::number(v, 'g', 15) : line.trimmed();
    };
    Ctl<QLineEdit>(controles_.nombre)->setText(l.at(0));
    Ctl<QLineEdit>(QStringLiteral("txtDecMon2"))->setText(numero(l.at(4)));
    Ctl<QLineEdit>(QStringLiteral("txtDecFin2"))->setText(numero(l.at(6)));
    Ctl<QLineEdit>(controles_.simbolo)->setText(l.at(8));
}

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
        // A number as the program reads typed amounts: a decimal comma too.
        QString text = box->text().trimmed();
        text.replace(u',', u'.');
        bool ok = false;
        text.toDouble(&ok);
        if (!ok) {
            ui::MsgBox(QStringLiteral("Introduzca un valor válido."));
            box->setFocus();
            return false;
        }
    }
    return true;
}

bool FrmMonedasBase::KeyPress(int key, Qt::KeyboardModifiers) {
    // The keys act when released; Enter is never a default button.
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmMonedasBase::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Monedas(); }, controles_.enterAcepta);
}

// ------------------------------------------------------------ frmMonedas

FrmMonedas::FrmMonedas()
    : FrmMonedasBase(QStringLiteral("frmMonedas"), true,
                     Controles{QStringLiteral("Text2"), QStringLiteral("Text5"),
                               QStringLiteral("Text1"), QStringLiteral("Text4"),
                               QStringLiteral("decimales en totales del documento"), false}) {}

void FrmMonedas::Actualiza() { QCoreApplication::processEvents(); }

void FrmMonedas::Establece_Valores() {
    const QString path = monedas::Fichero();
    if (!files::Exists(path)) return;
    files::ItemReader r;
    if (!r.Open(path)) return;
    auto siguiente = [&r](QString& destino) {
        if (r.AtEnd()) return;
        destino = r.NextText();
    };
    siguiente(Basico::Nombre_Moneda1);
    siguiente(Basico::Nombre_Moneda2);
    siguiente(Basico::Moneda_Activa);
    // The active currency names a money column: anything but "1" or "2"
    // (a line that does not read) falls back to the first currency.
    Basico::Moneda_Activa = Basico::Moneda_Activa.trimmed();
    if (Basico::Moneda_Activa != QLatin1String("1") && Basico::Moneda_Activa != QLatin1String("2"))
        Basico::Moneda_Activa = QStringLiteral("1");
    QString cambio;
    siguiente(cambio);
    bool ok = false;
    const double v = cambio.toDouble(&ok);
    if (ok && std::isfinite(v)) Basico::Cambio_Monedas = v;
    QString descartado;
    for (int i = 5; i <= 8; ++i) siguiente(descartado);
    siguiente(Basico::Simbolo_Moneda1);
    siguiente(Basico::Simbolo_Moneda2);
}

void FrmMonedas::Acepta_Monedas() {
    if (!Graba_Monedas()) {
        ui::MsgBox(QStringLiteral("No se ha podido grabar la configuración de monedas en ") +
                       monedas::Fichero() + QStringLiteral("."),
                   ui::vbExclamation);
        return;
    }
    Establece_Valores();
    Close();
}

GARVENDO_FORM_IMPL(FrmMonedas, frmMonedas)

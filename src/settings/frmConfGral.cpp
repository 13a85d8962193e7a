/*
 * Keeps the general settings of Conf_Gral.ini as records of section, key and text value, answers
 * questions about them and shows them in a window with five tabs. The getters go through Lee,
 * which holds the last records read in a mutex-guarded cache and reads the file again when its
 * path or stamp changes. The window works on its own copy, Registros: it is loaded, shown, read
 * afresh on accepting, overwritten from the controls and saved, after which the cache is dropped.
 * Records count from 1; element 0 is a placeholder, so index 0 can mean not found.
 */
#include "settings/frmConfGral.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "data/frmDir.h"
#include "platform/files/Paths.h"
#include "platform/files/Stamp.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

GARVENDO_FORM_IMPL(FrmConfGral, frmConfGral)

FrmConfGral::FrmConfGral() : ui::Form(QStringLiteral("frmConfGral"), true) {}

namespace {

using RegistroConf = FrmConfGral::Registro_Configuracion;

// Both texts are stored in the file, offered in the lists and compared by the getters. Changing
// one would make the files already saved stop matching.
const QString kConfAutonumerico = QStringLiteral("Autonumérico");
const QString kConfLibre = QStringLiteral("Libre");
// Codes are at most 50 characters long: a longer mask could never be used.
constexpr int kConfMaxDigitos = 50;

QString FicheroConf() { return Basico::Ruta_Fichero(QStringLiteral("Conf_Gral.ini")); }

// The current folder belongs to the whole process, so this affects every relative path used
// afterwards.
void ConfMakeProgramFolderCurrent() {
    QDir::setCurrent(files::ProgramFolder());
}

// The value of the last record of (section, key); a null text when there is none.
QString ValorConf(const QVector<RegistroConf>& registros, int num, int seccion, int clave) {
    QString valor;
    // Starts at 1 to skip the placeholder and does not stop at the first match, so a repeated
    // record overrides the earlier one. The second bound protects against a count larger than the
    // vector.
    for (int i = 1; i <= num && i < registros.size(); ++i)
        if (registros[i].Seccion == seccion && registros[i].Clave == clave) {
            valor = registros[i].Valor;
            // An existing record with a null value becomes an empty text, which leaves null to
            // mean that the record is absent.
            if (valor.isNull()) valor = QStringLiteral("");
        }
    return valor;
}

// Turns a number of digits into a mask of zeros: 5 gives "00000". The negated test sends zero,
// negatives and NaN to a null text, and the cap is applied before the conversion to int, so 80
// gives 50 zeros and a huge value cannot overflow.
QString CerosConf(double digitos) {
    if (!(digitos > 0)) return QString();
    return QString(int(std::min<double>(digitos, kConfMaxDigitos)), u'0');
}

QString EstadoCheck(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

// Shows the value in a list of fixed items; a value that is not one of them
// is shown as it stands, so what the window saves is what the file held.
void MuestraEnCombo(QComboBox* combo, const QString& value) {
    // The match is exact and case-sensitive, so "libre" would be added as a new item next to
    // "Libre" and saved back unchanged.
    int index = combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        combo->addItem(value);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

// The background colour shows because Build turns on autoFillBackground for the tab labels.
void PintaPestana(QLabel* label, int fondo, int texto) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, ui::VbColor(fondo));
    palette.setColor(QPalette::WindowText, ui::VbColor(texto));
    label->setPalette(palette);
}

}  // namespace

// ------------------------------------------------------------------ data folder

QString FrmConfGral::Ruta_Servidor() { return Basico::Ruta_Servidor(); }

void FrmConfGral::ApplyDataFolder(const QString& folderText) {
    // Written before the change, so it lands in the previous data folder.
    files::WriteLines(Basico::Ruta_Fichero(QStringLiteral("Conf_Red.ini")), QStringList{folderText});
    // Set after Conf_Red.ini has been written; the order of these two steps decides where that
    // file goes.
    RutaDef = folderText;
    ConfMakeProgramFolderCurrent();
}

// ------------------------------------------------------------------ records

namespace {

// The records as last read, under the file's stamp then: every question
// about a setting (several per document saved) reads the file again only
// once it has changed, here or at another workstation.
struct ConfLeida {
    QString path;
    files::KeptStamp sello;
    QVector<FrmConfGral::Registro_Configuracion> registros;
    int num = 0;
};

// A static inside a function is built on first use, and its construction is thread-safe. ConfCache
// must be touched only with this mutex held.
QMutex& ConfMutex() {
    static QMutex m;
    return m;
}

ConfLeida& ConfCache() {
    static ConfLeida c;
    return c;
}

}  // namespace

// Answers from the cache when it is still good, and otherwise reads the file and replaces the
// cache. The lock is not held while reading, so two threads may both read the file; each returns
// its own records and the last to finish fills the cache.
QVector<FrmConfGral::Registro_Configuracion> FrmConfGral::Lee(int& num) {
    const QString path = FicheroConf();
    const files::Stamp ahora = files::Stamp::Of(path);
    {
        QMutexLocker lock(&ConfMutex());
        const ConfLeida& c = ConfCache();
        // The path is part of the test because the data folder can change while the program runs,
        // and the stamp of one file says nothing about another.
        if (c.path == path && c.sello.Holds(ahora)) {
            num = c.num;
            return c.registros;
        }
    }
    files::KeptStamp sello;
    {
        QMutexLocker lock(&ConfMutex());
        if (ConfCache().path == path) sello = ConfCache().sello;
    }
    // Taken before the file is read. If the file changes during the read, the records are kept
    // under the older stamp and the next question reads again; taken afterwards, old records could
    // pass for current ones.
    sello.Take(path);
    QVector<Registro_Configuracion> registros = Lee_Fichero(path, num);
    QMutexLocker lock(&ConfMutex());
    ConfCache() = ConfLeida{path, sello, registros, num};
    return registros;
}

// Graba_Configuracion calls this after writing, so the next question goes to the file without
// depending on the stamp to show the change.
void FrmConfGral::Olvida_Leida() {
    QMutexLocker lock(&ConfMutex());
    ConfCache() = ConfLeida{};
}

// Returns the records from index 1 on, with num as the index of the last one. Defaults are
// completed in memory only; they reach the file when the window is accepted.
QVector<FrmConfGral::Registro_Configuracion> FrmConfGral::Lee_Fichero(const QString& path, int& num) {
    QVector<Registro_Configuracion> registros(1);
    num = 0;
    files::ItemReader reader;
    if (!reader.Open(path)) {
        // No file (or one that cannot be read now): the defaults, not written.
        const Registro_Configuracion defecto[] = {
            {1, 1, kConfAutonumerico}, {1, 2, QStringLiteral("5")}, {1, 3, QStringLiteral("0")},
            {2, 1, QStringLiteral("0")}, {2, 2, QStringLiteral("0")}, {2, 3, kConfAutonumerico},
            {2, 4, QStringLiteral("3")}, {3, 1, QStringLiteral("0")}, {4, 1, QStringLiteral("1")},
            {4, 2, QStringLiteral("0")},
        };
        for (const Registro_Configuracion& r : defecto) registros.append(r);
        num = int(registros.size()) - 1;
        return registros;
    }
    // Each turn takes three items: section, key and value. The checks between them stop the
    // reading at the end of the file, and the fields not reached keep their initial values.
    while (!reader.AtEnd()) {
        // A file that ends inside a record leaves it partly filled.
        Registro_Configuracion r;
        r.Seccion = reader.NextInt();
        if (!reader.AtEnd()) r.Clave = reader.NextInt();
        if (!reader.AtEnd()) r.Valor = reader.NextText();
        registros.append(r);
    }
    num = int(registros.size()) - 1;
    // num is captured by reference and still holds the count read from the file while defaults are
    // appended below, so the added records are not searched. The two tests concern different
    // sections, so neither depends on what the other adds.
    auto existe = [&](int seccion, int clave) {
        for (int i = 1; i <= num; ++i)
            if (registros[i].Seccion == seccion && registros[i].Clave == clave) return true;
        return false;
    };
    // Only the first key of each group is tested, and the whole group is added with it. A file
    // with just 1/1, 1/2, 1/3, 2/1 and 3/1 grows from 5 records to 8 here and to 10 below.
    if (!existe(2, 2)) {
        registros.append({2, 2, QStringLiteral("0")});
        registros.append({2, 3, kConfAutonumerico});
        registros.append({2, 4, QStringLiteral("3")});
    }
    if (!existe(4, 1)) {
        registros.append({4, 1, QStringLiteral("1")});
        registros.append({4, 2, QStringLiteral("0")});
    }
    // Counted again after the additions; the size includes the placeholder, hence the - 1.
    num = int(registros.size()) - 1;
    return registros;
}

void FrmConfGral::Lee_Configuracion() {
    Registros = Lee(Num_Registros);
}

// Writes every record held, including those the window does not show, in the order section, key,
// value that Lee_Fichero expects. The cache is dropped even if the save fails, so later answers
// come from what is really on disk.
bool FrmConfGral::Graba_Configuracion() {
    files::ItemWriter writer;
    for (int i = 1; i <= Num_Registros; ++i) {
        writer.Number(Registros[i].Seccion);
        writer.Number(Registros[i].Clave);
        // A value with a comma or a quote is written quoted, as the reader takes it.
        writer.Text(Registros[i].Valor);
    }
    const bool ok = writer.Save(FicheroConf());
    Olvida_Leida();
    return ok;
}

// Gives the index of the last matching record, the same one whose value ValorConf returns, or 0
// when there is none.
int FrmConfGral::Busca_Registro(int seccion, int clave) const {
    int encontrado = 0;
    for (int i = 1; i <= Num_Registros && i < Registros.size(); ++i)
        if (Registros[i].Seccion == seccion && Registros[i].Clave == clave) encontrado = i;
    return encontrado;
}

// Returns a reference into the vector. Adding another record may move the storage, so the
// reference must be used before the next call, as Recoge_Configuracion does by assigning in the
// same statement.
FrmConfGral::Registro_Configuracion& FrmConfGral::Registro_De(int seccion, int clave) {
    int i = Busca_Registro(seccion, clave);
    if (i == 0) {
        // A setting the file lacks is added, so that what the window shows is saved.
        Registros.resize(Num_Registros + 1);
        // The resize above makes the new record land at Num_Registros + 1. With an empty vector
        // and a count of 0 it first creates the placeholder, and the record goes to index 1.
        Registros.append({seccion, clave, QString()});
        Num_Registros = int(Registros.size()) - 1;
        i = Num_Registros;
    }
    return Registros[i];
}

// ------------------------------------------------------------------ getters

QString FrmConfGral::Formato_Codigo_Articulos() {
    int num = 0;
    const QVector<Registro_Configuracion> r = Lee(num);
    if (ValorConf(r, num, 1, 1) != kConfAutonumerico) return QString();
    // Rounds to the nearest whole number, by default with halves to the even one: 4.9 gives five
    // zeros and 2.5 gives two.
    return CerosConf(std::nearbyint(Basico::Val(ValorConf(r, num, 1, 2))));
}

// Does not look at whether client codes are in use; that is a separate setting, answered by
// Usa_Codigo_Cliente.
QString FrmConfGral::Tipo_Codigo_Cliente() {
    int num = 0;
    const QVector<Registro_Configuracion> r = Lee(num);
    if (ValorConf(r, num, 2, 3) != kConfAutonumerico) return QString();
    // Cuts the decimals off instead of rounding them: 4.9 gives four zeros here.
    return CerosConf(std::floor(Basico::Val(ValorConf(r, num, 2, 4))));
}

bool FrmConfGral::Usa_Codigo_Cliente() {
    int num = 0;
    const QVector<Registro_Configuracion> r = Lee(num);
    return Basico::Val(ValorConf(r, num, 2, 2)) == 1;
}

// The stored flag means that repeats are forbidden, so "0" is what allows them. The comparison is
// by text, and a missing record gives a null text, which counts as forbidden.
bool FrmConfGral::boRepite_Clientes() {
    int num = 0;
    const QVector<Registro_Configuracion> r = Lee(num);
    return ValorConf(r, num, 2, 1) == QStringLiteral("0");
}

// Same reversed flag as for clients. Lee_Fichero does not add 3/1 to a file that lacks it, so such
// a file answers false.
bool FrmConfGral::boRepite_Proveedores() {
    int num = 0;
    const QVector<Registro_Configuracion> r = Lee(num);
    return ValorConf(r, num, 3, 1) == QStringLiteral("0");
}

// Reversed like the other two: ticking the box in the articles tab stores "1" and makes this
// false.
bool FrmConfGral::boRepite_Conceptos_Articulos() {
    int num = 0;
    const QVector<Registro_Configuracion> r = Lee(num);
    return ValorConf(r, num, 1, 3) == QStringLiteral("0");
}

// Lee_Fichero supplies "1" when the file has no 4/1, so a file without it answers true.
bool FrmConfGral::Graba_Antes_Imprimir() {
    int num = 0;
    const QVector<Registro_Configuracion> r = Lee(num);
    return Basico::Val(ValorConf(r, num, 4, 1)) == 1;
}

// The default added together with 4/1 is "0", so lines are not grouped unless the setting was
// saved as 1.
bool FrmConfGral::Auna_Lineas() {
    int num = 0;
    const QVector<Registro_Configuracion> r = Lee(num);
    return Basico::Val(ValorConf(r, num, 4, 2)) == 1;
}

short FrmConfGral::Devuelve_N_Caja() {
    int num = 0;
    const QVector<Registro_Configuracion> r = Lee(num);
    const double n = std::nearbyint(Basico::Val(ValorConf(r, num, 4, 1)));
    return n > 32767 || n < -32768 ? 0 : short(n);
}

bool FrmConfGral::Usa_Codigo_Proveedor() {
    int num = 0;
    const QVector<Registro_Configuracion> r = Lee(num);
    return Basico::Val(ValorConf(r, num, 3, 2)) == 1;
}

// ------------------------------------------------------------------ window

void FrmConfGral::Build(QWidget* top) {
    SetCaption(QStringLiteral("Configruaciones Generales"));
    SetSize(7200, 4200);
    auto* main = new QVBoxLayout(top);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(2);
    const QString titulos[] = {QString(), QStringLiteral("&Artículos"), QStringLiteral("&Clientes"),
                               QStringLiteral("&Proveedores"), QStringLiteral("&Red"), QStringLiteral("Documentos")};
    // Tabs and panels count from 1, like Pestana_Actual; element 0 of titulos only fills the gap.
    for (int i = 1; i <= 5; ++i) {
        QString texto = titulos[i];
        auto* label = new QLabel(top);
        label->setObjectName(QStringLiteral("Pestana(%1)").arg(i));
        label->setText(texto.replace(QStringLiteral("&"), QString()));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setMinimumHeight(ui::twips(375));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Raised);
        // i is captured by value, so each label keeps its own tab number after the loop has ended.
        ui::OnClick(label, [this, i] { Elige_Pestana(i); });
        Pestana[i] = label;
        tabs->addWidget(label);
    }
    main->addLayout(tabs);

    auto* area = new QWidget(top);
    area->setObjectName(QStringLiteral("Paneles"));
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 1; i <= 5; ++i) {
        Panel[i] = new QWidget(area);
        Panel[i]->setObjectName(QStringLiteral("Panel(%1)").arg(i));
        areaLayout->addWidget(Panel[i]);
    }
    main->addWidget(area, 1);

    // Builds the row shared by the article and client tabs. The controls come back through the
    // reference parameters, which are bound to the form's members; the caller names the labels and
    // adds the returned layout to its panel.
    auto codeRow = [](QWidget* panel, QLabel*& formato, QComboBox*& combo, QLabel*& con, QLineEdit*& digits,
                      QLabel*& digitos, const QString& comboName, const QString& textName) {
        auto* row = new QHBoxLayout;
        formato = new QLabel(QStringLiteral("Formato Código:"), panel);
        combo = new QComboBox(panel);
        combo->setObjectName(comboName);
        // Uses the same constants as the getters, so MuestraEnCombo finds a stored value by exact
        // comparison.
        combo->addItems({kConfAutonumerico, kConfLibre});
        con = new QLabel(QStringLiteral("con:"), panel);
        digits = new QLineEdit(panel);
        digits->setObjectName(textName);
        digits->setMaximumWidth(ui::twips(700));
        digitos = new QLabel(QStringLiteral("dígitos."), panel);
        row->addWidget(formato);
        row->addWidget(combo);
        row->addWidget(con);
        row->addWidget(digits);
        row->addWidget(digitos);
        row->addStretch();
        return row;
    };

    // Tab 1: articles.
    {
        auto* layout = new QVBoxLayout(Panel[1]);
        QLabel* formato = nullptr;
        layout->addLayout(codeRow(Panel[1], formato, Combo1, lblCon1, Text1, lblDigitos1, QStringLiteral("Combo1"),
                                  QStringLiteral("Text1")));
        formato->setObjectName(QStringLiteral("lblFormato1"));
        lblCon1->setObjectName(QStringLiteral("lblCon1"));
        lblDigitos1->setObjectName(QStringLiteral("lblDigitos1"));
        Combo1->setToolTip(QStringLiteral("Autonumérico: el programa propone el código siguiente; Libre: se teclea"));
        Check1 = new QCheckBox(QStringLiteral("Impedir la repetición de Conceptos."), Panel[1]);
        Check1->setObjectName(QStringLiteral("Check1"));
        layout->addWidget(Check1);
        layout->addStretch();
    }
    // Tab 2: clients.
    {
        auto* layout = new QVBoxLayout(Panel[2]);
        Check2 = new QCheckBox(QStringLiteral("Impedir la repetición de Clientes con el mismo Nombre."), Panel[2]);
        Check2->setObjectName(QStringLiteral("Check2"));
        Check4 = new QCheckBox(QStringLiteral("Pedir Códigos de Clientes:"), Panel[2]);
        Check4->setObjectName(QStringLiteral("Check4"));
        layout->addWidget(Check2);
        layout->addWidget(Check4);
        layout->addLayout(codeRow(Panel[2], lblFormato2, Combo2, lblCon2, Text2, lblDigitos2,
                                  QStringLiteral("Combo2"), QStringLiteral("Text2")));
        lblFormato2->setObjectName(QStringLiteral("lblFormato2"));
        lblCon2->setObjectName(QStringLiteral("lblCon2"));
        lblDigitos2->setObjectName(QStringLiteral("lblDigitos2"));
        layout->addStretch();
    }
    // Tab 3: suppliers.
    {
        auto* layout = new QVBoxLayout(Panel[3]);
        Check3 = new QCheckBox(QStringLiteral("Impedir la repetición de Proveedores con el mismo Nombre."), Panel[3]);
        Check3->setObjectName(QStringLiteral("Check3"));
        layout->addWidget(Check3);
        layout->addStretch();
    }
    // Tab 4: network (the data folder).
    {
        auto* layout = new QVBoxLayout(Panel[4]);
        auto* caption = new QLabel(QStringLiteral("Carpeta de datos:"), Panel[4]);
        auto* row = new QHBoxLayout;
        label2 = new QLineEdit(Panel[4]);
        label2->setObjectName(QStringLiteral("label2"));
        label2->setToolTip(QStringLiteral("Carpeta en la que están las bases de datos y la configuración"));
        caption->setBuddy(label2);
        Command3 = new QPushButton(QStringLiteral("Ruta Servidor"), Panel[4]);
        Command3->setObjectName(QStringLiteral("Command3"));
        Command3->setToolTip(QStringLiteral("Elegir la carpeta de datos compartida"));
        row->addWidget(label2, 1);
        row->addWidget(Command3);
        layout->addWidget(caption);
        layout->addLayout(row);
        layout->addStretch();
    }
    // Tab 5: documents.
    {
        auto* layout = new QVBoxLayout(Panel[5]);
        Check6 = new QCheckBox(QStringLiteral("Forzar grabación de documentos al imprimir"), Panel[5]);
        Check6->setObjectName(QStringLiteral("Check6"));
        Check7 = new QCheckBox(QStringLiteral("Agrupar líneas con el mismo concepto"), Panel[5]);
        Check7->setObjectName(QStringLiteral("Check7"));
        layout->addWidget(Check6);
        layout->addWidget(Check7);
        layout->addStretch();
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* Command1 = new QPushButton(QStringLiteral("Aceptar"), top);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Grabar la configuración y salir (F6)"));
    auto* Command2 = new QPushButton(QStringLiteral("Cancelar"), top);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("Salir sin grabar (Esc)"));
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    main->addLayout(buttons);

    // clicked is not emitted by setChecked, so Muestra_Configuracion has to call
    // Habilita_Codigo_Clientes itself when it loads the box.
    QObject::connect(Check4, &QCheckBox::clicked, top, [this](bool checked) { Habilita_Codigo_Clientes(checked); });
    // textChanged is emitted for setText too, so loading a different digit count passes through
    // Aplica_Digitos_Clientes without a direct call.
    QObject::connect(Text2, &QLineEdit::textChanged, top, [this](const QString& text) { Aplica_Digitos_Clientes(text); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Elige_Ruta_Servidor(); });
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Acepta_Configuracion(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Close(); });
}

// The records must be read before Muestra_Configuracion, which copies them into the controls. The
// window starts on the articles tab.
void FrmConfGral::Load() {
    Lee_Configuracion();
    Basico::Centra_Formulario(*this);
    Pestana_Actual = 1;
    Muestra_Configuracion();
    Muestra_Pestana();
}

bool FrmConfGral::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmConfGral::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Configuracion(); }, true);
}

// Numbers outside 1 to 5 are ignored, since they would leave no panel visible. Widget() comes
// first because Muestra_Pestana uses the labels and panels that Build creates.
void FrmConfGral::Elige_Pestana(int pestana) {
    if (pestana < 1 || pestana > 5) return;
    Widget();
    Pestana_Actual = static_cast<unsigned char>(pestana);
    Muestra_Pestana();
}

void FrmConfGral::Muestra_Pestana() {
    for (int i = 1; i <= 5; ++i) {
        const bool actual = i == Pestana_Actual;
        Panel[i]->setVisible(actual);
        if (actual) Panel[i]->raise();
        PintaPestana(Pestana[i], actual ? 0xC0C0C0 : 0x808080, actual ? 0x000000 : 0xFFFFFF);
    }
}

// The controls are disabled but keep their contents, and Recoge_Configuracion saves them all the
// same, so switching client codes off does not lose their format.
void FrmConfGral::Habilita_Codigo_Clientes(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblFormato2, lblCon2, lblDigitos2, Combo2, Text2})
        w->setEnabled(enabled);
}

void FrmConfGral::Aplica_Digitos_Clientes(const QString& text) {
    // The folder box and its button go with the client-code digits.
    const bool visible = !(text.isEmpty() || text == QStringLiteral("1"));
    Command3->setVisible(visible);
    label2->setVisible(visible);
}

// Follows the order of the records, so with a repeated record the last one stays on screen, as in
// the getters. A record whose section and key match no control is passed over here but stays in
// Registros.
void FrmConfGral::Muestra_Configuracion() {
    for (int i = 1; i <= Num_Registros; ++i) {
        const Registro_Configuracion& r = Registros[i];
        const bool marcado = Basico::Val(r.Valor) == 1;
        if (r.Seccion == 1 && r.Clave == 1) {
            MuestraEnCombo(Combo1, r.Valor);
            const bool autonumerico = Combo1->currentText() == kConfAutonumerico;
            lblCon1->setVisible(autonumerico);
            Text1->setVisible(autonumerico);
            lblDigitos1->setVisible(autonumerico);
        } else if (r.Seccion == 1 && r.Clave == 2) {
            Text1->setText(r.Valor);
        } else if (r.Seccion == 1 && r.Clave == 3) {
            Check1->setChecked(marcado);
        } else if (r.Seccion == 2 && r.Clave == 1) {
            Check2->setChecked(marcado);
        } else if (r.Seccion == 2 && r.Clave == 2) {
            Check4->setChecked(marcado);
            Habilita_Codigo_Clientes(marcado);
        } else if (r.Seccion == 2 && r.Clave == 3) {
            MuestraEnCombo(Combo2, r.Valor);
        } else if (r.Seccion == 2 && r.Clave == 4) {
            Text2->setText(r.Valor);
        } else if (r.Seccion == 3 && r.Clave == 1) {
            Check3->setChecked(marcado);
        } else if (r.Seccion == 4 && r.Clave == 1) {
            Check6->setChecked(marcado);
        } else if (r.Seccion == 4 && r.Clave == 2) {
            Check7->setChecked(marcado);
        }
    }
    // The folder is not one of the records; it comes from the path in force.
    label2->setText(Ruta_Servidor());
}

// Copies the controls into their records as they stand, without checking the digit boxes; the
// getters deal with odd values, so a digit count of 0 leads to an empty mask.
void FrmConfGral::Recoge_Configuracion() {
    Registro_De(1, 1).Valor = Combo1->currentText();
    Registro_De(1, 2).Valor = Text1->text();
    Registro_De(1, 3).Valor = EstadoCheck(Check1);
    Registro_De(2, 1).Valor = EstadoCheck(Check2);
    Registro_De(2, 2).Valor = EstadoCheck(Check4);
    Registro_De(2, 3).Valor = Combo2->currentText();
    Registro_De(2, 4).Valor = Text2->text();
    Registro_De(3, 1).Valor = EstadoCheck(Check3);
    // Also not a record: the text goes to Conf_Red.ini and RutaDef. It takes place before
    // Graba_Configuracion asks for the path of Conf_Gral.ini.
    ApplyDataFolder(label2->text());
    Registro_De(4, 1).Valor = EstadoCheck(Check6);
    Registro_De(4, 2).Valor = EstadoCheck(Check7);
}

// The order matters: reading the records again after Recoge_Configuracion would discard what the
// user entered.
void FrmConfGral::Acepta_Configuracion() {
    Widget();
    // The records as they stand now, so that settings this window does not
    // show, saved meanwhile elsewhere, are kept.
    Lee_Configuracion();
    Recoge_Configuracion();
    if (!Graba_Configuracion()) {
        ui::MsgBox(QStringLiteral("No se ha podido grabar la configuración en ") +
                       QDir::toNativeSeparators(FicheroConf()) +
                       QStringLiteral(". Compruebe que la carpeta de datos existe y se puede escribir en ella."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        // Leaves the window open with its contents, so the user can correct the folder and accept
        // again.
        return;
    }
    Close();
}

void FrmConfGral::Elige_Ruta_Servidor() {
    FrmDir& dir = frmDir();
    dir.iModo = 3;
    // Cleared before showing, so that an acceptance left from an earlier use of the window is not
    // taken for this one. The pick only fills the folder box; it is applied when the settings are
    // accepted.
    dir.Aceptado = false;
    dir.ShowModal();
    // A cancelled pick leaves the folder box as it was.
    if (dir.Aceptado) label2->setText(dir.Ruta);
}

/*
 * Serves two users of the same seven-line font records: printing, which looks up the font of one
 * element, and a window that edits all the records of a layout. On the printing side
 * Fija_Letra_Impresion asks Devuelve_Letra_Impresion, which searches records held in a
 * process-wide cache and falls back to fixed defaults without a file. On the editing side Entrar
 * loads the records into Elementos and Fuentes, the controls change the current entry in memory,
 * and Graba writes the lot back. The two lists run in parallel, entry for entry, and
 * Elemento_Actual counts from 1 while the lists count from 0.
 */
#include "printlayout/frmFuentes.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/files/Paths.h"
#include "platform/files/Stamp.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "printlayout/frmColores.h"
#include "printlayout/frmConfImp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <system_error>

GARVENDO_FORM_IMPL(FrmFuentes, frmFuentes)

namespace {

// Limits what Entrar loads for editing; the lookup for printing does not apply it.
constexpr int kFuentesMaximo = 100;

struct FuentesRegistro {
    QString nombre;
    Basico::Fuente fuente;
};

// Seven-line records, in file order; a record cut short by the end of the
// file has its missing lines empty.
QList<FuentesRegistro> FuentesLeeRegistros(const QStringList& lineas) {
    QList<FuentesRegistro> registros;
    // With 15 lines the records start at 0, 7 and 14, and the third has a name and six empty
    // fields.
    for (int i = 0; i < lineas.size(); i += 7) {
        auto linea = [&](int k) { return i + k < lineas.size() ? lineas.at(i + k) : QString(); };
        FuentesRegistro r;
        r.nombre = linea(0);
        r.fuente.Nombre = linea(1);
        r.fuente.Tamano = Basico::Val(linea(2));
        // A style is on just when its line reads as 1, which is what Graba writes; any other
        // number counts as off.
        r.fuente.Negrita = Basico::Val(linea(3)) == 1;
        r.fuente.Cursiva = Basico::Val(linea(4)) == 1;
        r.fuente.Subrayada = Basico::Val(linea(5)) == 1;
        r.fuente.Color = linea(6);
        registros.append(r);
    }
    return registros;
}

// Fonts are looked up for every printed element: the files are read once
// and kept while their stamps stay the same, and names are resolved once
// while the program folder's stamp stays the same (a file made or renamed
// there changes it); see files::KeptStamp.
struct FuentesCache {
    // The folder that the names in `rutas` were resolved in.
    QString carpeta;
    files::KeptStamp selloCarpeta;
    QHash<QString, QString> rutas;   // bare name -> existing path, "" when missing
    struct Fichero {
        files::KeptStamp sello;
        QList<FuentesRegistro> registros;
    };
    // Keyed by the resolved path, not by the bare name as `rutas` is.
    QHash<QString, Fichero> ficheros;

    QString Ruta(const QString& nombre) {
        const QString folder = files::ProgramFolder();
        // Another program folder or a changed stamp makes every resolved name doubtful, the
        // missing ones included, so all of them are dropped.
        if (folder != carpeta || !selloCarpeta.Holds(folder)) {
            carpeta = folder;
            selloCarpeta.Take(folder);
            rutas.clear();
        }
        auto it = rutas.constFind(nombre);
        // A hit may be the empty string: a known missing file is not looked for again until the
        // names are dropped.
        if (it != rutas.constEnd()) return *it;
        const QString ruta = files::FindExisting(files::Join(folder, nombre));
        const QString r = files::Exists(ruta) ? ruta : QString();
        rutas.insert(nombre, r);
        return r;
    }

    // The records of an existing file; false when it cannot be read.
    bool Registros(const QString& ruta, const QList<FuentesRegistro>** out) {
        // operator[] creates an empty entry for a path not seen before. `f` refers into the hash,
        // so it must not be used once the entry has been removed.
        Fichero& f = ficheros[ruta];
        if (!f.sello.Holds(ruta)) {
            QStringList lineas;
            // The stamp is taken before the lines are read: a change made during the reading then
            // differs from the kept stamp and leads to a new read, instead of old records passing
            // as current.
            if (!f.sello.Take(ruta).isFile || !files::ReadLines(ruta, lineas)) {
                // A failed read leaves no half-filled entry behind. The names go too, so the next
                // lookup resolves the path afresh.
                ficheros.remove(ruta);
                rutas.clear();
                return false;
            }
            f.registros = FuentesLeeRegistros(lineas);
        }
        *out = &f.registros;
        return true;
    }
};

// One cache for the whole process, built on first use, so the records last from one printed
// element to the next.
FuentesCache& FuentesCacheGlobal() {
    static FuentesCache cache;
    return cache;
}

// Reduces a heading to its bare words: "---- Datos cliente ----" becomes "Datoscliente", whatever
// the number of dashes.
QString FuentesSinGuionesNiBlancos(QString texto) {
    texto.remove(QLatin1Char('-'));
    texto.remove(QLatin1Char(' '));
    return texto;
}

// The starting point for both sets of defaults, and also the answer when a fonts file exists but
// lacks the section or element asked for.
Basico::Fuente FuentesBase() {
    Basico::Fuente f;
    f.Nombre = QStringLiteral("Arial");
    f.Tamano = 10;
    f.Color = QStringLiteral("000000");
    return f;
}

}  // namespace

FrmFuentes::FrmFuentes() : ui::Form(QStringLiteral("frmFuentes"), false) {}

// ------------------------------------------------------------------ built-in list

QStringList FrmFuentes::Elementos_Defecto() {
    // The order matters, because Fuentes_Defecto picks entries by position. Names such as "Nombre"
    // and "Total" occur under more than one heading, so a name identifies an element only together
    // with its section.
    static const char* const nombres[] = {
        "Datos empresa", "Pie de página",
        "---- Datos documento -------------------------------------------",
        "Nombre", "Nombre(reseña)", "Número", "Número (reseña)", "Fecha", "Fecha (reseña)",
        "---- Datos cliente -----------------------------------------------",
        "Nombre", "Nombre (reseña)", "Dirección", "Dirección (reseña)", "Población", "Población (reseña)",
        "Provincia", "Provincia (reseña)", "CIF", "CIF (reseña)", "Teléfono", "Teléfono (reseña)",
        "Reseña datos cliente",
        "---- Datos técnicos -----------------------------------------------",
        "Kms", "Kms (reseña)", "Marca/Motor", "Marca/Motor (reseña)", "Modelo/Color", "Modelo/Color (reseña)",
        "Matrícula/Chasis", "Matrícula/Chasis (reseña)", "Desc. Avería", "Desc. Avería (reseña)",
        "Rep. a efectuar", "Rep. a efectuar (reseña)",
        "---- Datos líneas -------------------------------------------------",
        "Código", "Código (reseña)", "Concepto", "Concepto (reseña)", "Cantidad", "Cantidad (reseña)",
        "Importe", "Importe (reseña)", "Descuento", "Descuento (reseña)", "Total", "Total (reseña)",
        "Líneas de la tabla", "Sombreado de la tabla",
        "---- Datos final -------------------------------------------------",
        "Base imponible", "Base imponible (reseña)", "Impuesto 1", "Impuesto 1 (reseña)",
        "Impuesto 2", "Impuesto 2 (reseña)", "Retención", "Retención (reseña)", "Total", "Total (reseña)",
        "Forma de pago", "Forma de pago (reseña)", "Observaciones", "Observaciones (reseña)",
    };
    QStringList lista;
    // The literals hold accented letters as UTF-8 bytes, so they must be decoded as such.
    for (const char* n : nombres) lista.append(QString::fromUtf8(n));
    return lista;
}

QList<Basico::Fuente> FrmFuentes::Fuentes_Defecto() {
    const QStringList nombres = Elementos_Defecto();
    QList<Basico::Fuente> lista;
    for (int i = 0; i < nombres.size(); ++i) {
        // Positions count from 1, headings included: 4 is the "Nombre" under "Datos documento", 11
        // and 12 are the client's name and its label, 51 is "Sombreado de la tabla". Inserting an
        // entry in Elementos_Defecto shifts the later ones, and the numbers here must follow.
        const int numero = i + 1;
        Basico::Fuente f = FuentesBase();
        if (numero == 4) {
            f.Nombre = QStringLiteral("Arial Black");
            f.Tamano = 18;
            f.Color = QStringLiteral("16711680");
        }
        if (numero == 11 || numero == 12) f.Tamano = 12;
        // The test needs both parentheses, so "Nombre(reseña)" becomes bold but "Reseña datos
        // cliente" does not.
        f.Negrita = numero == 11 || numero == 48 || nombres.at(i).contains(QStringLiteral("(reseña)"));
        if (numero == 51) f.Color = QStringLiteral("&HC0C0C0");
        lista.append(f);
    }
    return lista;
}

// ------------------------------------------------------------------ printing

Basico::Fuente FrmFuentes::Devuelve_Letra_Impresion(QString& Color, const QString& Seccion, const QString& Elemento,
                                                    const QString& Formulario, const QString& Serie) {
    Basico::Fuente f = FuentesBase();
    FuentesCache& cache = FuentesCacheGlobal();
    const QString base = QStringLiteral("tlConfImp") + Formulario;
    QString ruta;
    // Kind "X" with series "1" tries tlConfImpX1.ini and then tlConfImpX.ini. A series that is
    // empty, unfit as part of a file name or without a file leaves `ruta` empty, which leads on to
    // the kind's file.
    if (!Serie.isEmpty() && files::IsSafeFileNamePart(Serie)) ruta = cache.Ruta(base + Serie + QStringLiteral(".ini"));
    if (ruta.isEmpty() && files::IsSafeFileNamePart(Formulario)) ruta = cache.Ruta(base + QStringLiteral(".ini"));
    // Will point into the cache, whose next use may move or replace the records; that is why the
    // font is copied into `f` below.
    const QList<FuentesRegistro>* registros = nullptr;
    if (ruta.isEmpty() || !cache.Registros(ruta, &registros)) {
        // No fonts file: the printing defaults.
        if (Seccion == QLatin1String("Datos documento") && Elemento == QLatin1String("Nombre")) {
            f.Nombre = QStringLiteral("Arial Black");
            f.Tamano = 18;
            f.Color = QStringLiteral("16711680");
        }
        if (Elemento.contains(QStringLiteral("(reseña"))) f.Negrita = true;
        if (Seccion == QLatin1String("Datos final") && Elemento == QLatin1String("Total")) f.Negrita = true;
        // "Datos líneas" has a letter outside ASCII. QLatin1String would take its UTF-8 bytes as
        // separate characters and the comparison would fail.
        if (Seccion == QStringLiteral("Datos líneas") && Elemento == QLatin1String("Sombreado de la tabla"))
            f.Color = QStringLiteral("&HC0C0C0");
    } else {
        int desde = 0;
        bool seccion = true;
        // Without a section the search covers the file from its first record. With one, a heading
        // that is not found skips the search and the base font is returned.
        if (!Seccion.isEmpty()) {
            QString buscada = Seccion;
            // Only spaces are removed here, while headings also lose their dashes, so a section
            // name containing a dash matches no heading.
            buscada.remove(QLatin1Char(' '));
            seccion = false;
            for (int i = 0; i < registros->size(); ++i) {
                if (FuentesSinGuionesNiBlancos(registros->at(i).nombre) == buscada) {
                    // The search starts just after the heading. In the built-in order "Datos
                    // cliente" is at index 9, so "Nombre" is found at index 10 and not at index 3,
                    // where the document's own "Nombre" is.
                    desde = i + 1;
                    seccion = true;
                    break;
                }
            }
        }
        // The search goes on past the next heading: an element missing from
        // its section is taken from a later one.
        if (seccion) {
            for (int i = desde; i < registros->size(); ++i) {
                // The name must match exactly, spaces included. In the built-in list the document
                // section has "Nombre(reseña)" without a space, so asking there for "Nombre
                // (reseña)" runs on to the client's entry. The first match wins.
                if (registros->at(i).nombre == Elemento) {
                    f = registros->at(i).fuente;
                    break;
                }
            }
        }
    }
    // Reached on every path, so the colour and the shared Letra_Impresion are also set when
    // nothing was found.
    Color = f.Color;
    Basico::Letra_Impresion = f;
    return f;
}

void FrmFuentes::Fija_Letra_Impresion(const QString& Seccion, const QString& Elemento, const QString& Formulario,
                                      const QString& Serie) {
    QString color;
    const Basico::Fuente f = Devuelve_Letra_Impresion(color, Seccion, Elemento, Formulario, Serie);
    print::PrinterObject& p = print::Printer();
    print::Font font;
    // A stored record may have an empty face or a size of zero, as a cut-off one does, so the
    // printer gets usable values in their place.
    font.Name = f.Nombre.isEmpty() ? QStringLiteral("Arial") : f.Nombre;
    font.Size = f.Tamano > 0 ? f.Tamano : 8;
    font.Bold = f.Negrita;
    font.Italic = f.Cursiva;
    font.Underline = f.Subrayada;
    p.SetFont(font);
    // Colours travel as text, either decimal such as "16711680" or in the "&H" form, and become a
    // number only when they are applied.
    p.SetForeColor(ui::VbColor(int(std::llround(FrmConfImp::Lee_Numero(color)))));
}

// ------------------------------------------------------------------ window

void FrmFuentes::Entrar(const QString& Fichero_Entrada) {
    if (Fichero_Entrada.isEmpty() || !files::IsSafeFileNamePart(Fichero_Entrada)) {
        ui::MsgBox(QStringLiteral("No hay ninguna configuración de impresión elegida."), ui::vbExclamation);
        return;
    }
    // For printing to find the saved file, the name passed in has to follow the pattern
    // ConfImp<Kind><Serie>.ini. Fichero keeps the series' own name even when the entries below
    // come from the kind's file, so saving creates a file for the series and leaves the kind's as
    // it was.
    Fichero = QStringLiteral("tl") + Fichero_Entrada;
    // A series without fonts of its own prints with the kind's: start there.
    QString origen = files::FindExisting(files::Join(files::ProgramFolder(), Fichero));
    if (!files::Exists(origen)) {
        const QString tipo = FrmConfImp::Tipo_Fichero(Fichero_Entrada);
        if (!tipo.isEmpty())
            origen = files::FindExisting(
                files::Join(files::ProgramFolder(), QStringLiteral("tlConfImp") + tipo + QStringLiteral(".ini")));
    }
    QStringList lineas;
    // The lists are replaced only after a successful read; a missing or unreadable file gives the
    // built-in entries.
    if (files::Exists(origen) && files::ReadLines(origen, lineas)) {
        Elementos.clear();
        Fuentes.clear();
        for (const FuentesRegistro& r : FuentesLeeRegistros(lineas)) {
            if (Elementos.size() >= kFuentesMaximo) break;
            Elementos.append(r.nombre);
            Fuentes.append(r.fuente);
        }
    } else {
        Elementos = Elementos_Defecto();
        Fuentes = Fuentes_Defecto();
    }
    Num_Elementos = int(Elementos.size());
    // The entries must be in place by now, since Muestra_Fuentes shows what Elementos and Fuentes
    // hold. ShowModal comes last because it blocks until the window closes.
    Basico::Centra_Formulario(*this);
    Muestra_Fuentes();
    ShowModal();
}

void FrmFuentes::Build(QWidget* top) {
    SetCaption(QStringLiteral("Configuración de colores y tipos de letra"));
    auto* main = new QHBoxLayout(top);
    lstElementos = new QListWidget(top);
    lstElementos->setObjectName(QStringLiteral("lstElementos"));
    main->addWidget(lstElementos, 1);

    auto* derecha = new QVBoxLayout;
    Frame1 = new QWidget(top);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(Frame1);
    auto* lblTipo = new QLabel(QStringLiteral("&Tipo de Fuente:"), Frame1);
    cmbTipo = new QComboBox(Frame1);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    ui::HazEditable(cmbTipo);
    // The box takes typed faces, and this keeps Enter from adding them to the list of installed
    // ones.
    cmbTipo->setInsertPolicy(QComboBox::NoInsert);
    cmbTipo->setMaxVisibleItems(20);
    lblTipo->setBuddy(cmbTipo);
    auto* lblTamano = new QLabel(QStringLiteral("T&amaño:"), Frame1);
    txtTamano = new QLineEdit(QStringLiteral("10"), Frame1);
    txtTamano->setObjectName(QStringLiteral("txtTamano"));
    txtTamano->setMaximumWidth(ui::twips(900));
    lblTamano->setBuddy(txtTamano);
    grid->addWidget(lblTipo, 0, 0);
    grid->addWidget(cmbTipo, 1, 0, 1, 3);
    grid->addWidget(lblTamano, 0, 3);
    grid->addWidget(txtTamano, 1, 3);
    chNegrita = new QCheckBox(QStringLiteral("&Negrita"), Frame1);
    chNegrita->setObjectName(QStringLiteral("chNegrita"));
    chCursiva = new QCheckBox(QStringLiteral("&Cursiva"), Frame1);
    chCursiva->setObjectName(QStringLiteral("chCursiva"));
    chSubrayada = new QCheckBox(QStringLiteral("&Subrayada"), Frame1);
    chSubrayada->setObjectName(QStringLiteral("chSubrayada"));
    grid->addWidget(chNegrita, 2, 0);
    grid->addWidget(chCursiva, 2, 1);
    grid->addWidget(chSubrayada, 2, 2);
    auto* Command1 = new QPushButton(QStringLiteral("Color"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Elegir el color del elemento"));
    lblColor = new QLabel(Frame1);
    lblColor->setObjectName(QStringLiteral("lblColor"));
    lblColor->setFrameShape(QFrame::Box);
    lblColor->setMinimumSize(ui::twips(900), ui::twips(300));
    // A label does not paint its own background by default; without this the colour that
    // Refresca_Muestra puts in the palette would not show.
    lblColor->setAutoFillBackground(true);
    grid->addWidget(Command1, 3, 0);
    grid->addWidget(lblColor, 3, 1);
    lblMuestra = new QLabel(QStringLiteral("AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZ"), Frame1);
    lblMuestra->setObjectName(QStringLiteral("lblMuestra"));
    lblMuestra->setFrameShape(QFrame::StyledPanel);
    lblMuestra->setMinimumHeight(ui::twips(900));
    grid->addWidget(lblMuestra, 4, 0, 1, 4);
    derecha->addWidget(Frame1);
    derecha->addStretch();

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    auto* command2 = new QPushButton(QStringLiteral("Aceptar"), top);
    command2->setObjectName(QStringLiteral("command2"));
    command2->setToolTip(QStringLiteral("Grabar los tipos de letra y salir (F6)"));
    auto* Command3 = new QPushButton(QStringLiteral("Salir"), top);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setToolTip(QStringLiteral("Salir sin grabar (Esc)"));
    botones->addWidget(command2);
    botones->addWidget(Command3);
    derecha->addLayout(botones);
    main->addLayout(derecha, 2);

    // The installed faces of Western text, in the order the system gives
    // (before the handlers: filling the list edits no entry).
    for (const QString& face : QFontDatabase::families(QFontDatabase::Latin))
        Basico::Agrega_Fuente_Enumerada(cmbTipo, face);
    cmbTipo->setCurrentIndex(-1);

    QObject::connect(lstElementos, &QListWidget::currentRowChanged, top, [this](int fila) {
        // Rows count from 0 and entries from 1. The row is -1 when the list has no current item.
        if (fila >= 0) Muestra_Elemento(fila + 1);
    });
    // The entry that a control change belongs to, or null while Muestra_Elemento is filling the
    // controls or when no valid entry is current. The handlers capture this lambda by value,
    // because the local one is gone once Build returns, and they ask again on each change, so no
    // pointer into Fuentes is kept.
    auto actual = [this]() -> Basico::Fuente* {
        if (mostrando_ || Elemento_Actual < 1 || Elemento_Actual > Fuentes.size()) return nullptr;
        return &Fuentes[Elemento_Actual - 1];
    };
    // Every change goes into the entry at once, so no key can leave it out.
    QObject::connect(cmbTipo, &QComboBox::currentTextChanged, top, [this, actual](const QString& texto) {
        if (Basico::Fuente* f = actual()) f->Nombre = texto;
        Refresca_Muestra();
    });
    QObject::connect(txtTamano, &QLineEdit::textChanged, top, [this, actual](const QString& texto) {
        if (Basico::Fuente* f = actual()) f->Tamano = Basico::ParseAmount(texto);
        Refresca_Muestra();
    });
    QObject::connect(chNegrita, &QCheckBox::toggled, top, [this, actual](bool on) {
        if (Basico::Fuente* f = actual()) f->Negrita = on;
        Refresca_Muestra();
    });
    QObject::connect(chCursiva, &QCheckBox::toggled, top, [this, actual](bool on) {
        if (Basico::Fuente* f = actual()) f->Cursiva = on;
        Refresca_Muestra();
    });
    QObject::connect(chSubrayada, &QCheckBox::toggled, top, [this, actual](bool on) {
        if (Basico::Fuente* f = actual()) f->Subrayada = on;
        Refresca_Muestra();
    });
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Elige_Color(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Graba(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(9600, 5400);
}

void FrmFuentes::Muestra_Fuentes() {
    // lstElementos is null until Build has run, so the window is obtained first.
    Widget();
    {
        // Holds back row changes while the list is refilled, so that passing rows do not reach
        // Muestra_Elemento. The block ends here so that later selections are reported again.
        const QSignalBlocker quiet(lstElementos);
        lstElementos->clear();
        lstElementos->addItems(Elementos);
    }
    // The element list keeps its longest name whole, however wide a large
    // sample font makes the sample beside it.
    lstElementos->setMinimumWidth(lstElementos->sizeHintForColumn(0) + 2 * lstElementos->frameWidth() +
                                  lstElementos->verticalScrollBar()->sizeHint().width() + 8);
    if (!Elementos.isEmpty()) {
        lstElementos->setCurrentRow(0);
        // Called directly as well, because setCurrentRow emits nothing if row 0 is already
        // current. Showing the entry twice only repeats the same work.
        Muestra_Elemento(1);
    }
}

void FrmFuentes::Muestra_Elemento(int numero) {
    if (numero < 1 || numero > Fuentes.size()) return;
    // Set before the controls are filled, since their handlers call Refresca_Muestra, which reads
    // the entry through this number.
    Elemento_Actual = numero;
    // A section heading offers nothing to edit, so the controls are hidden. Its record stays in
    // Fuentes and is saved with the others, which keeps the two lists aligned.
    if (Elementos.at(numero - 1).startsWith(QLatin1Char('-'))) {
        Frame1->hide();
        return;
    }
    const Basico::Fuente& f = Fuentes.at(numero - 1);
    // Filling the controls fires their change handlers. Without the flag, merely showing an entry
    // would write it back, its size after a round trip through text.
    mostrando_ = true;
    // The face as stored, listed or not: leaving the box never changes it.
    cmbTipo->setCurrentText(f.Nombre);
    txtTamano->setText(Basico::Numero_SQL(f.Tamano));
    chNegrita->setChecked(f.Negrita);
    chCursiva->setChecked(f.Cursiva);
    chSubrayada->setChecked(f.Subrayada);
    mostrando_ = false;
    // Needed even though the handlers refresh too: controls whose value did not change emit
    // nothing, and the colour has no control that would report it.
    Refresca_Muestra();
    Frame1->show();
}

void FrmFuentes::Refresca_Muestra() {
    if (!lblMuestra || Elemento_Actual < 1 || Elemento_Actual > Fuentes.size()) return;
    const Basico::Fuente& f = Fuentes.at(Elemento_Actual - 1);
    // The label's present font is the base, so an empty face or a size outside the range above 0
    // up to 500 shows the previous one. The stored entry is not altered.
    QFont font = lblMuestra->font();
    if (!f.Nombre.isEmpty()) font.setFamily(f.Nombre);
    if (f.Tamano > 0 && f.Tamano <= 500) font.setPointSizeF(f.Tamano);
    font.setBold(f.Negrita);
    font.setItalic(f.Cursiva);
    font.setUnderline(f.Subrayada);
    lblMuestra->setFont(font);
    // One colour goes to two places: the text of the sample and the background of the lblColor
    // swatch.
    const QColor color = ui::VbColor(int(std::llround(FrmConfImp::Lee_Numero(f.Color))));
    QPalette muestra = lblMuestra->palette();
    muestra.setColor(QPalette::WindowText, color);
    lblMuestra->setPalette(muestra);
    QPalette fondo = lblColor->palette();
    fondo.setColor(QPalette::Window, color);
    lblColor->setPalette(fondo);
}

void FrmFuentes::Elige_Color() {
    if (Elemento_Actual < 1 || Elemento_Actual > Fuentes.size()) return;
    const int color = frmColores().Devuelve_Color();
    // Stored as decimal text, so an entry that had the "&H" form changes to decimal once a colour
    // is chosen.
    Fuentes[Elemento_Actual - 1].Color = QString::number(color);
    Refresca_Muestra();
}

void FrmFuentes::Graba() {
    QStringList lineas;
    for (int i = 0; i < Elementos.size() && i < Fuentes.size(); ++i) {
        const Basico::Fuente& f = Fuentes.at(i);
        // The order of these seven lines must match the one FuentesLeeRegistros reads; a line more
        // or less would shift all the records after it.
        lineas << Elementos.at(i) << f.Nombre << files::NumberItem(f.Tamano)
               << QString::number(f.Negrita ? 1 : 0) << QString::number(f.Cursiva ? 1 : 0)
               << QString::number(f.Subrayada ? 1 : 0) << f.Color;
    }
    // The printing cache needs no notice of the save: it compares the file's stamp at the next
    // lookup. If writing fails, the window stays open with the edits still in memory.
    if (!files::WriteLines(files::FindExisting(files::Join(files::ProgramFolder(), Fichero)), lineas)) {
        ui::MsgBox(QStringLiteral("No se han podido grabar los tipos de letra en ") + Fichero + QStringLiteral("."),
                   ui::vbExclamation);
        return;
    }
    Close();
}

bool FrmFuentes::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    // Enter is not claimed here, unlike in the single-font window, where it accepts.
    return key == Qt::Key_F6 || key == Qt::Key_Escape;
}

bool FrmFuentes::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Graba(); }, false);
}

// The printed supplier list: the column choice, its settings file and the
// printing of the locator's suppliers in bands of columns.

#include "parties/frmSelImpProvs.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Texto.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Form.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmSelImpProvs, frmSelImpProvs)

namespace {

struct SelImpProvsColumna {
    const char* caption;
    const char* titulo;
    int ancho;
    const char* campo;
    bool ajusta;   // may take several lines
};

const SelImpProvsColumna kSelImpProvsColumnas[11] = {
    {"Nombre", "Nombre", 3500, "Proveedor", true},
    {"N.i.F. / C.I.F.", "Dni", 2000, "Cif", false},
    {"Calle", "Calle", 3500, "Calle", true},
    {"Población", "Población", 2000, "Población", false},
    {"Provincia", "Provincia", 2000, "Provincia", false},
    {"C. Postal", "CPostal", 1500, "CPostal", false},
    {"Tfno. 1", "Tfno1", 2000, "Tfno1", false},
    {"Tfno. 2", "Tfno2", 2000, "Tfno2", false},
    {"Móvil", "Movil", 2000, "Movil", false},
    {"Fax", "Fax", 2000, "Fax", false},
    {"E. mail", "EMail", 2000, "EMail", false},
};

QString SelImpProvsIni() { return Basico::Ruta_Fichero(QStringLiteral("SelImpProvs.Ini")); }

void SelImpProvsPlace(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(ui::twips(left), ui::twips(top), ui::twips(width), ui::twips(height));
}

}  // namespace

FrmSelImpProvs::FrmSelImpProvs() : ui::Form(QStringLiteral("frmSelImpProvs"), false) {}

void FrmSelImpProvs::Build(QWidget* top) {
    SetCaption(QStringLiteral("Impresión de Proveedores"));
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPointSizeF(9);
    bold.setBold(true);
    auto* label = new QLabel(QStringLiteral("Por favor, seleccione los campos que desea imprimir:"), top);
    label->setObjectName(QStringLiteral("Label1"));
    label->setFont(bold);
    SelImpProvsPlace(label, 240, 120, 5400, 300);
    ch.clear();
    for (int i = 0; i < 11; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kSelImpProvsColumnas[i].caption), top);
        box->setObjectName(QStringLiteral("ch_%1").arg(i));
        SelImpProvsPlace(box, i < 6 ? 480 : 3120, 540 + (i % 6) * 360, 2400, 300);
        ch << box;
    }
    auto* command6 = new QPushButton(QStringLiteral("Imprimir"), top);
    command6->setObjectName(QStringLiteral("Command6"));
    command6->setFont(bold);
    SelImpProvsPlace(command6, 1200, 2820, 1590, 510);
    auto* command5 = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    command5->setObjectName(QStringLiteral("Command5"));
    command5->setFont(bold);
    SelImpProvsPlace(command5, 3000, 2820, 1590, 510);
    QObject::connect(command6, &QPushButton::clicked, top, [this] {
        Graba_Seleccion();
        Imprime_Listado();
        Close();
    });
    QObject::connect(command5, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(5880, 3600);
}

void FrmSelImpProvs::Load() {
    const QString ini = SelImpProvsIni();
    if (!QFile::exists(ini)) {
        QStringList todos;
        for (int i = 0; i < 11; ++i) todos << QStringLiteral(" 1 ");
        files::WriteLines(ini, todos);
    }
    QStringList lines;
    files::ReadLines(ini, lines);
    int valor = 0;
    for (int i = 0; i < 11; ++i) {
        bool ok = false;
        const int leido = i < lines.size() ? lines[i].trimmed().toInt(&ok) : 0;
        if (ok) valor = leido;
        ch[i]->setChecked(valor != 0);
    }
    Basico::Centra_Formulario(*this);
}

void FrmSelImpProvs::Graba_Seleccion() {
    QStringList lines;
    for (int i = 0; i < 11; ++i) lines << (ch[i]->isChecked() ? QStringLiteral(" 1 ") : QStringLiteral(" 0 "));
    files::WriteLines(SelImpProvsIni(), lines);
}

void FrmSelImpProvs::Imprime_Filtros() {
    print::PrinterObject& p = print::Printer();
    const int n = qBound(0, Num_Parametros, 5);
    for (int i = 1; i <= n; ++i) {
        const double y = p.CurrentY();
        p.SetCurrentX(1000);
        p.SetFontBold(true);
        const QString etiqueta = Basico::Etiquetas_Filtro.value(i);
        p.Print(etiqueta);
        const double ancho = p.TextWidth(etiqueta);
        p.SetCurrentY(y);
        p.SetCurrentX(1000 + ancho);
        p.SetFontBold(false);
        p.Print(Basico::Valores_Filtro.value(i));
    }
    p.Print();
    p.Print();
}

void FrmSelImpProvs::Imprime_Listado() {
    Widget();
    MDIPrinc().Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    p.SetScaleMode(print::vbTwips);
    if (!oGrid || oGrid->Rows() < 1) return;

    // The ticked columns, in box order; the slots after them are blank.
    QList<int> columnas;
    for (int i = 0; i < 11; ++i)
        if (ch[i]->isChecked()) columnas << i;
    Basico::Num_Columnas_Listado = int(columnas.size());
    for (int slot = 1; slot <= 11; ++slot) {
        const bool usado = slot <= columnas.size();
        Basico::Titulos_Listado[slot] = usado ? QString::fromUtf8(kSelImpProvsColumnas[columnas[slot - 1]].titulo) : QString();
        Basico::Anchos_Listado[slot] = usado ? kSelImpProvsColumnas[columnas[slot - 1]].ancho : 0.0;
    }

    // The suppliers the grid names, read in one pass: the first row of each name.
    QStringList nombres;
    for (int r = 1; r < oGrid->Rows(); ++r) {
        const QString n = oGrid->TextMatrix(r, 1);
        if (!n.isEmpty() && !nombres.contains(n)) nombres << n;
    }
    QHash<QString, QStringList> datos;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        QStringList campos;
        for (const auto& c : kSelImpProvsColumnas) campos << QStringLiteral("[%1]").arg(QString::fromUtf8(c.campo));
        for (qsizetype desde = 0; desde < nombres.size(); desde += 400) {
            const QStringList tramo = nombres.mid(desde, 400);
            QVariantList params;
            for (const QString& n : tramo) params << n;
            const QString sql = QStringLiteral("Select ") + campos.join(QStringLiteral(", ")) +
                                QStringLiteral(" From Proveedores Where Proveedor In (") +
                                QStringList(tramo.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                                QStringLiteral(")");
            db::Recordset rs = base.OpenRecordset(sql, params);
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                QStringList fila;
                for (int c = 0; c < 11; ++c) fila << (rs.Field(c).isNull() ? QString() : rs.Field(c).toString());
                if (!datos.contains(fila[0])) datos.insert(fila[0], fila);
            }
            rs.Close();
        }
        base.Close();
    }
    db::Err::Clear();

    print::Font letra = p.GetFont();
    letra.Name = QStringLiteral("Courier New");
    letra.Size = 10;
    letra.Bold = true;
    p.SetFont(letra);
    p.SetCurrentY(300);
    p.Print();
    p.Print();
    p.Print();
    Imprime_Filtros();
    double arriba = p.CurrentY();

    const double linea = p.TextHeight(QStringLiteral("A")) * 1.4;
    // Later pages start their table under the three blank lines at 300.
    const double arribaResto = 300 + 3 * p.TextHeight(QStringLiteral("A"));
    const double limite = p.ScaleHeight() - 2250;
    const int ultima = oGrid->Rows() - 1;
    int fila = 1;
    int pagina = 1;
    while (fila <= ultima) {
        Basico::Filas_Listado = QList<Basico::Fila_Listado>(1);
        Basico::Num_Filas_Listado = 0;
        double altura = arriba + linea;
        bool tomada = false;
        while (fila <= ultima && (altura < limite || !tomada)) {
            oGrid->SetRow(fila);
            const auto it = datos.constFind(oGrid->TextMatrix(fila, 1));
            ++fila;
            if (it == datos.constEnd()) continue;
            tomada = true;
            p.SetFontBold(false);
            Basico::Fila_Listado f;
            int lineas = 1;
            for (int slot = 1; slot <= columnas.size(); ++slot) {
                const SelImpProvsColumna& col = kSelImpProvsColumnas[columnas[slot - 1]];
                const QString texto = it.value().at(columnas[slot - 1]);
                f.Celdas[slot] = texto;
                if (col.ajusta && !texto.isEmpty())
                    lineas = qMax(lineas, Basico::Cuenta_Lineas_Memo(texto, col.ancho, 0));
            }
            f.Lineas = lineas;
            Basico::Filas_Listado << f;
            ++Basico::Num_Filas_Listado;
            altura += linea * lineas;
        }
        QString titulo = QStringLiteral("Garvendo - ") + Cabecera + QStringLiteral(" - ") +
                         QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                         QStringLiteral(" - Pág. ") + QString::number(pagina);
        if (pagina > 1) {
            p.SetCurrentY(300);
            p.Print();
            p.Print();
            p.Print();
        }
        Basico::Imprime_Listado_Ancho(titulo);
        ++pagina;
        arriba = arribaResto;
    }
    p.EndDoc();
}

bool FrmSelImpProvs::KeyPress(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Escape) return false;
    ArmKey(key);
    return true;
}

bool FrmSelImpProvs::KeyUp(int key, Qt::KeyboardModifiers) {
    if (!ReleaseArmedKey(key) || key != Qt::Key_Escape) return false;
    Close();
    return true;
}

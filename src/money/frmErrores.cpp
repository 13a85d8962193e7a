/*
 * Shows a list of errors in a read-only box and prints it on request. The opener fills Lista
 * first; Load copies it into the box, and Imprime sends the box's text, or Lista when there is no
 * box, through Imprime_Lineas_Ajustadas to the shared printer object.
 */
#include "money/frmErrores.h"

#include "common/Basico_Texto.h"

#include "common/Basico_Controles.h"
#include "money/frmRec.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmErrores, frmErrores)

FrmErrores::FrmErrores() : ui::Form(QStringLiteral("frmErrores"), true) {}

void FrmErrores::Build(QWidget* top) {
    SetCaption(QStringLiteral("Errores"));
    auto* l = new QLabel(QStringLiteral("No se pueden elaborar los recibos porque se han producido los siguientes errores"), top);
    l->setObjectName(QStringLiteral("Label1"));
    l->setWordWrap(true);
    ui::Place(l, 120, 120, 7200, 500);
    Text1 = new QPlainTextEdit(top);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    ui::Place(Text1, 120, 720, 7200, 3600);
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), top);
    imprimir->setObjectName(QStringLiteral("Command26"));
    imprimir->setToolTip(QStringLiteral("Imprimir la lista"));
    ui::Place(imprimir, 4080, 4440, 1590, 510);
    auto* salir = new QPushButton(QStringLiteral("Salir"), top);
    salir->setObjectName(QStringLiteral("Command7"));
    salir->setToolTip(QStringLiteral("Salir (Esc)"));
    ui::Place(salir, 5730, 4440, 1590, 510);
    QObject::connect(imprimir, &QPushButton::clicked, top, [this] { Imprime(); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(7440, 5070);
}

void FrmErrores::Load() {
    // replace() edits in place, so it works on a copy and Lista keeps its CR LF breaks.
    Text1->setPlainText(QString(Lista).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Basico::Centra_Formulario(*this);
}

bool FrmErrores::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmErrores::KeyUp(int key, Qt::KeyboardModifiers) {
    // Escape closes on release, and only if KeyPress armed the key before.
    if (key == Qt::Key_Escape && ReleaseArmedKey(key)) {
        Close();
        return true;
    }
    return false;
}

// Each line of the list wrapped to the page's width, a new page before a
// line that would pass the page's foot, which carries the page's number.
void FrmErrores::Imprime_Lineas_Ajustadas(const QString& texto) {
    print::PrinterObject& p = print::Printer();
    QString t = texto;
    // CR LF goes first: replacing the lone CR before it would turn one pair into two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    const double ancho = p.ScaleWidth() - 1;
    const double h = p.TextHeight(QStringLiteral("A"));
    // Two text heights stay free at the foot for the page number. With h = 10 and a page height of
    // 800, pie is 780: a paragraph of three lines starting at 760 would end at 790, so it moves to
    // the next page.
    const double pie = p.ScaleHeight() - 2 * h;
    int pagina = 1;
    auto numero = [&] {
        const QString n = QStringLiteral("Pág. ") + QString::number(pagina);
        p.SetCurrentX(p.ScaleWidth() - p.TextWidth(n) - 1);
        p.SetCurrentY(p.ScaleHeight() - h - 1);
        p.Print(n);
    };
    for (const QString& linea : t.split(u'\n')) {
        const int n = Basico::Cuenta_Lineas_Memo(linea, ancho, 0);
        // CurrentY() > 0 keeps a paragraph taller than a whole page from leaving an empty page
        // before it.
        if (p.CurrentY() > 0 && p.CurrentY() + n * h > pie) {
            numero();
            p.NewPage();
            ++pagina;
            p.SetCurrentY(0);
        }
        p.SetCurrentX(0);
        int lineas = 0;
        if (p.TextWidth(linea) <= ancho)
            p.Print(linea);
        else
            Basico::Imprime_Memo(linea, ancho, 0, lineas);
    }
    // Earlier pages got their number at the break, so only the last one is left; a one-page list
    // carries none.
    if (pagina > 1) numero();
}

void FrmErrores::Imprime() {
    FrmRec::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    print::Font f;
    f.Name = QStringLiteral("Arial");
    f.Size = 10;
    // The font is set before printing starts because line height and widths are measured with it.
    p.SetFont(f);
    Imprime_Lineas_Ajustadas(Text1 ? Text1->toPlainText() : Lista);
    if (!p.EndDoc() && !p.ErrorText().isEmpty())
        ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}

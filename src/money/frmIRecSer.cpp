/*
 * Prints every stored receipt of a number range of one year as a single print job, three receipts
 * to a sheet when they fit. Load proposes the range and Imprime_Serie does the work: it checks the
 * boxes, asks for the stored numbers, then has the shared receipt window show each receipt and
 * draw it at a height tracked here. imprimiendo_ marks a run in progress, because events are
 * processed between receipts and neither a second run nor Escape may cut in.
 */
#include "money/frmIRecSer.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "data/Recibos.h"
#include "money/frmRec.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>

GARVENDO_FORM_IMPL(FrmIRecSer, frmIRecSer)

namespace {

// A box read as a whole number: the number its text begins with, rounded
// half to even; false when it leaves 0 .. 2^31-1.
bool IRecNumero(const QString& t, qint64& n) {
    // Exact halves go to the even neighbour: 2.5 reads 2 and 3.5 reads 4.
    const double v = std::nearbyint(Basico::Val(t));
    // The negated form also refuses a NaN, for which both comparisons are false. n keeps its old
    // value on refusal.
    if (!(v >= 0 && v <= 2147483647.0)) return false;
    n = qint64(v);
    return true;
}

}  // namespace

FrmIRecSer::FrmIRecSer() : ui::Form(QStringLiteral("frmIRecSer"), true) {}

void FrmIRecSer::Build(QWidget* top) {
    SetCaption(QStringLiteral("Impresión de Recibos en Serie"));
    auto* focus = Basico::Filtro_Resalte(top);
    // A caption ends where its box begins.
    auto etiqueta = [&](const QString& t, int left, int topT, QWidget* buddy, int width) {
        auto* l = new QLabel(t, top);
        ui::Place(l, left, topT + 40, width, 300);
        l->setBuddy(buddy);
    };
    auto caja = [&](const char* name, int left, int topT, int width) {
        auto* e = new QLineEdit(top);
        e->setObjectName(QLatin1String(name));
        ui::Place(e, left, topT, width, 360);
        e->installEventFilter(focus);
        return e;
    };
    Text1 = caja("Text1", 1560, 120, 1215);
    Text2 = caja("Text2", 3360, 120, 1095);
    Text3 = caja("Text3", 3360, 600, 1095);
    Text3->setMaxLength(4);
    etiqueta(QStringLiteral("Nos. Recibos:"), 240, 120, Text1, 1290);
    etiqueta(QStringLiteral("a:"), 2880, 120, Text2, 450);
    etiqueta(QStringLiteral("año:"), 2880, 600, Text3, 450);
    Command1 = new QPushButton(QStringLiteral("Imprimir"), top);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Imprimir los recibos"));
    ui::Place(Command1, 1200, 1080, 1590, 510);
    Command2 = new QPushButton(QStringLiteral("Salir"), top);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("Salir (Esc)"));
    ui::Place(Command2, 2880, 1080, 1590, 510);
    QWidget::setTabOrder(Text1, Text2);
    QWidget::setTabOrder(Text2, Text3);
    QWidget::setTabOrder(Text3, Command1);
    QWidget::setTabOrder(Command1, Command2);
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Imprime_Serie(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(4590, 1680);
}

// Proposes the current year and, as the end of the range, its highest receipt number. The start is
// left blank with the focus in it, as the one box still to fill.
void FrmIRecSer::Load() {
    Basico::Centra_Formulario(*this);
    const int ano = QDate::currentDate().year();
    Text3->setText(QString::number(ano));
    Text2->setText(QString::number(recibos::Mayor_Numero(ano)));
    Text1->clear();
    Text1->setFocus();
}

bool FrmIRecSer::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmIRecSer::KeyUp(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Escape && ReleaseArmedKey(key)) {
        // During a run Escape counts as handled but does not close the window.
        if (!imprimiendo_) Close();
        return true;
    }
    return false;
}

void FrmIRecSer::Imprime_Serie() {
    Widget();
    // Returns before impresos_ is reset, so a second call does not disturb the count of the run in
    // progress.
    if (imprimiendo_) return;
    impresos_ = 0;
    qint64 primero = 0, ultimo = 0;
    if (!IRecNumero(Text1->text(), primero) || !IRecNumero(Text2->text(), ultimo)) {
        ui::MsgBox(QStringLiteral("Los números de recibo han de estar entre 0 y 2147483647."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    // A year an int cannot hold reads 0, as a text that is no number: no
    // yearly database has it.
    qint64 leido = 0;
    if (!Basico::Entero_Valido(Basico::Val(Text3->text()), std::numeric_limits<int>::min(),
                               std::numeric_limits<int>::max(), leido))
        leido = 0;
    const int ano = int(leido);
    const QList<qint64> numeros = recibos::Numeros(ano, primero, ultimo);
    if (numeros.isEmpty()) {
        // One substitution: a "%1" typed in the year box stays as typed.
        ui::MsgBox(QStringLiteral("No hay recibos del año %1 entre los números %2 y %3.")
                       .arg(Text3->text().trimmed(), QString::number(primero), QString::number(ultimo)),
                   ui::vbInformation, QStringLiteral("Atención"));
        return;
    }

    imprimiendo_ = true;
    Command1->setEnabled(false);
    ui::WaitCursor wait;
    print::PrinterObject& prn = print::Printer();
    FrmRec::Fija_Impresora();
    prn.SetScaleMode(print::vbTwips);
    double y = 500;
    // With a scale height of 16000 a third is (16000 - 1000) / 3 = 5000, which puts the receipts
    // at 500, 5500 and 10500.
    const double paso = (prn.ScaleHeight() - 500 - 500) / 3;
    int enHoja = 0;
    for (qsizetype k = 0; k < numeros.size(); ++k) {
        frmRec().Ano_Actual = ano;
        frmRec().ID_Actual = long(numeros[k]);
        frmRec().Muestra();
        // Lets the windows repaint while user input stays queued, so no click or key acts between
        // two receipts.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        frmRec().Imprimir(y);
        ++impresos_;
        ++enHoja;
        // Three receipts a sheet, a third of it each; one that takes more
        // moves the next down, and the next that no longer fits under it
        // goes on a new sheet.
        const double fondo = prn.CurrentY();
        // With a third of 5000, a receipt from 500 to 4800 puts the next at 5500, and one ending
        // at 6200 puts it at 6500.
        const double siguiente = std::max(y + paso, fondo + 300);
        // The next receipt is assumed to be as tall as this one. On a height of 16000, one from
        // 5500 to 11500 puts the next at 11800, and 11800 + 6000 passes 15500, so a new sheet
        // starts.
        const bool nueva = enHoja == 3 || siguiente + (fondo - y) > prn.ScaleHeight() - 500;
        // Leaves before a page or cut line is added, so the job does not end with an empty sheet.
        if (k + 1 >= numeros.size()) break;
        if (nueva) {
            y = 500;
            enHoja = 0;
            prn.NewPage();
            continue;
        }
        // A dashed cut line across the sheet, halfway between this receipt
        // and the next.
        const double corte = (fondo + siguiente) / 2;
        // The style is put back after the cut line so that the next receipt is not drawn dashed.
        const int estilo = prn.DrawStyle();
        prn.SetDrawStyle(print::vbDash);
        prn.Line(250, corte, prn.ScaleWidth() - 250, corte, prn.ForeColor());
        prn.SetDrawStyle(estilo);
        y = siguiente;
    }
    const bool ok = prn.EndDoc();
    frmRec().Close();
    imprimiendo_ = false;
    // The window may have gone while events were processed, and its button with it.
    if (IsLoaded()) Command1->setEnabled(true);
    if (!ok) {
        ui::MsgBox(QStringLiteral("No se han podido imprimir los recibos. ") + prn.ErrorText(), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    Close();
}

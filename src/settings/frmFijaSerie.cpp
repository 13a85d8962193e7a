/*
 * Lets the user pick one of the listed series and hands it back as text. Devuelve_Serie is the
 * entry point: it clears serie_, fills the combo and shows the window only if there is a choice to
 * make. Acepta is the only place that stores a choice, so closing in another way returns an empty
 * string.
 */
#include "settings/frmFijaSerie.h"
#include "settings/frmSeries.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmFijaSerie, frmFijaSerie)

FrmFijaSerie::FrmFijaSerie() : ui::Form(QStringLiteral("frmFijaSerie"), false) {}

void FrmFijaSerie::Build(QWidget* top) {
    SetCaption(QStringLiteral("Seleccione la serie"));
    auto* main = new QVBoxLayout(top);
    auto* label = new QLabel(QStringLiteral("Seleccione la serie correspondiente:"), top);
    main->addWidget(label);
    auto* row = new QHBoxLayout();
    // A choice of the listed series only: the series names the print layout
    // files, so no free text is taken here.
    cmbSerie = new QComboBox(top);
    cmbSerie->setObjectName(QStringLiteral("cmbSerie"));
    cmbSerie->setEditable(false);
    label->setBuddy(cmbSerie);
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), top);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setToolTip(QStringLiteral("Aceptar (F6)"));
    row->addWidget(cmbSerie, 1);
    row->addWidget(ok);
    main->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Acepta(); });
    SetSize(4200, 1500);
}

bool FrmFijaSerie::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return false;
}

bool FrmFijaSerie::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta(); }, true);
}

void FrmFijaSerie::Acepta() {
    serie_ = cmbSerie->currentText();
    Close();
}

void FrmFijaSerie::Rellena() {
    // The index may be -1, which makes the combo show no selection instead of its first item.
    const int elegida = Rellena_Combo_Series(cmbSerie);
    // The last default row added stays selected; with none, nothing is.
    cmbSerie->setCurrentIndex(elegida);
}

QString FrmFijaSerie::Devuelve_Serie() {
    // A choice left from an earlier call would otherwise be returned when the user closes without
    // accepting.
    serie_.clear();
    Widget();
    Rellena();
    if (cmbSerie->count() > 1) {
        Basico::Centra_Formulario(*this);
        ShowModal();
        if (IsLoaded()) Close();
        return serie_;
    }
    // Widget() was needed just to fill and count the list, so the window is closed again unseen.
    Close();
    return QString("");
}

#include "common/frmYesNoMem.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

GARVENDO_FORM_IMPL(FrmYesNoMem, frmYesNoMem)

namespace {

QString FicheroPreguntas() { return Basico::Ruta_Fichero(QStringLiteral("pregs.ini")); }

// The stored answer as a whole number; 0 when the line holds none.
short RespuestaGuardada(const QString& linea) {
    const double valor = std::nearbyint(Basico::Val(linea.trimmed()));
    return valor > 32767 || valor < -32768 ? 0 : short(valor);
}

}  // namespace

FrmYesNoMem::FrmYesNoMem() : ui::Form(QStringLiteral("frmYesNoMem"), false) {}

// ------------------------------------------------------------------ services

short FrmYesNoMem::Pregunta(const QString& Mensaje, const QString& Encabezado, short Defecto) {
    iRetorno = Preguntado(Mensaje, Encabezado);
    if (iRetorno != 0) return iRetorno;

    Widget();
    Label1->setText(Mensaje);
    SetCaption(Encabezado);
    Check1->setChecked(false);
    iRetorno = Defecto == 2 ? 2 : 1;
    iEnfoque = iRetorno;
    Muestra_Enfoque();
    Basico::Centra_Formulario(*this);
    ShowModal();
    return iRetorno;
}

short FrmYesNoMem::Preguntado(const QString& Mensaje, const QString& Encabezado) {
    const QString path = FicheroPreguntas();
    if (!files::Exists(path)) return 0;
    QStringList lineas;
    if (!files::ReadLines(path, lineas)) return 0;
    // The first record of that question and title is the one that counts.
    for (qsizetype i = 0; i + 1 < lineas.size(); i += 3)
        if (lineas[i] == Mensaje && lineas[i + 1] == Encabezado) return RespuestaGuardada(lineas.value(i + 2));
    return 0;
}

void FrmYesNoMem::Graba_Respuesta(const QString& Mensaje, const QString& Encabezado, short Valor) {
    const QString path = FicheroPreguntas();
    QString registro = Mensaje + QStringLiteral("\r\n") + Encabezado + QStringLiteral("\r\n") + QString::number(Valor);
    // A file whose last line lost its line end must not swallow the record.
    QFile file(path);
    if (file.exists() && file.size() > 0 && file.open(QIODevice::ReadOnly)) {
        file.seek(file.size() - 1);
        char last = 0;
        if (file.getChar(&last) && last != '\n') registro.prepend(QStringLiteral("\r\n"));
        file.close();
    }
    // The three lines in one write.
    files::AppendLine(path, registro);
}

void FrmYesNoMem::Elimina_Grabacion_Respuesta(const QString& Mensaje, const QString& Encabezado) {
    const QString path = FicheroPreguntas();
    QStringList lineas;
    if (files::Exists(path) && !files::ReadLines(path, lineas)) return;   // unreadable: keep everything
    QStringList quedan;
    for (qsizetype i = 0; i < lineas.size(); i += 3) {
        const QStringList registro = lineas.mid(i, 3);
        if (registro.size() >= 2 && registro[0] == Mensaje && registro[1] == Encabezado) continue;
        quedan << registro;
    }
    // Written whole beside the file and renamed over it.
    files::WriteLines(path, quedan);
}

void FrmYesNoMem::Responde(short valor) {
    if (!IsLoaded()) return;
    if (Check1->isChecked()) Graba_Respuesta(Label1->text(), Caption(), valor);
    iRetorno = valor;
    Close();
}

// ------------------------------------------------------------------ window

void FrmYesNoMem::Build(QWidget* top) {
    SetCaption(QStringLiteral("Atención"));
    auto* main = new QVBoxLayout(top);

    auto* row = new QHBoxLayout;
    auto* Picture1 = new QLabel(top);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    Picture1->setAlignment(Qt::AlignTop);
    Label1 = new QLabel(top);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(ui::twips(4500));
    row->addWidget(Picture1);
    row->addWidget(Label1, 1);
    main->addLayout(row);

    // Its access key is its own: "N" is the No button's.
    Check1 = new QCheckBox(QStringLiteral("No &volver a preguntar"), top);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setToolTip(QStringLiteral("Recordar esta respuesta; se puede olvidar desde "
                                      "Configuraciones > Preguntas y alertas"));
    main->addWidget(Check1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Command2 = new QPushButton(QStringLiteral("&Sí"), top);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("&No"), top);
    Command1->setObjectName(QStringLiteral("Command1"));
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    main->addLayout(buttons);

    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Responde(1); });
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Responde(2); });
    SetSize(5700, 1900);
}

bool FrmYesNoMem::KeyPress(int key, Qt::KeyboardModifiers mods) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        Cambia_Enfoque();
        return true;
    case Qt::Key_Escape:
        ArmKey(key);
        return true;
    case Qt::Key_S:
    case Qt::Key_N:
        // As in every question of the program, the letter of an answer gives it.
        if (mods != Qt::NoModifier) return false;
        ArmKey(key);
        return true;
    default:
        return false;
    }
}

// Esc answers No, as the window's close box never does (that gives the
// question's default), and stores nothing: a question put aside is asked
// again. S and N answer as their buttons do.
bool FrmYesNoMem::KeyUp(int key, Qt::KeyboardModifiers) {
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        iRetorno = 2;
        Close();
        return true;
    }
    if (key == Qt::Key_S || key == Qt::Key_N) {
        Responde(key == Qt::Key_S ? 1 : 2);
        return true;
    }
    return false;
}

void FrmYesNoMem::Cambia_Enfoque() {
    if (iEnfoque == 1) iEnfoque = 2;
    else if (iEnfoque == 2) iEnfoque = 1;
    Muestra_Enfoque();
}

void FrmYesNoMem::Muestra_Enfoque() {
    // The answer with the focus is the one Enter or the space bar gives.
    QPushButton* boton = iEnfoque == 2 ? Command1 : Command2;
    if (!boton) return;
    Command1->setDefault(boton == Command1);
    Command2->setDefault(boton == Command2);
    boton->setFocus();
}

// Links between documents: the origin of the document shown (a document of
// its series whose link Envio names it, found in its year or the three
// before through the Envio + Serie index) and the two buttons that open the
// origin and the destination.

#include "documents/frmUniversal.h"

#include "common/Basico.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

void FrmUniversal::Muestra_Origen() {
    Ano_Origen = 0;
    if (!cmdOrigen) return;
    if (ID_Actual < 0) {
        cmdOrigen->hide();
        return;
    }
    static const QStringList ventas{QStringLiteral("Pres"), QStringLiteral("Alb"), QStringLiteral("Reps"),
                                    QStringLiteral("Fact")};
    static const QStringList compras{QStringLiteral("ACompra"), QStringLiteral("Compras"), QStringLiteral("Peds")};
    const QStringList& tipos = EsCompra(Nombre_Form) ? compras : ventas;
    const QString enlace = Nombre_Form + QString::number(ID_Actual);
    const QString serie = Serie();
    QString resultado;
    for (int ano = Ano_Actual; ano >= Ano_Actual - 3 && resultado.isEmpty(); --ano) {
        const QString ruta = Basico::Ruta_Fichero(yearly::FileName(ano));
        if (!files::Exists(ruta)) continue;
        db::Database base = db::Database::Open(ruta);
        if (!base.IsOpen()) {
            db::Err::Clear();
            continue;
        }
        // Every kind is probed: a later kind in the order wins.
        for (const QString& tipo : tipos) {
            db::Err::Clear();
            const QVariant n = base.Scalar(QStringLiteral("SELECT Numero FROM Gral") + tipo +
                                               QStringLiteral(" WHERE Envio = ? AND Serie = ?"),
                                           {enlace, serie});
            if (!db::Err::Failed() && !n.isNull() && n.isValid()) {
                resultado = tipo + QStringLiteral(".") + QString::number(n.toLongLong());
                Ano_Origen = ano;
            }
        }
        base.Close();
        db::Err::Clear();
    }
    if (resultado.isEmpty()) {
        cmdOrigen->hide();
        return;
    }
    cmdOrigen->setText(QStringLiteral("Origen: ") + resultado);
    cmdOrigen->setToolTip(QStringLiteral("Ver documento origen: ") + resultado);
    cmdOrigen->show();
}

void FrmUniversal::Abre_Origen() {
    if (!cmdOrigen) return;
    const QString resto = cmdOrigen->text().mid(8);
    const int punto = int(resto.indexOf(QLatin1Char('.')));
    if (punto <= 0) return;
    const QString tipo = resto.left(punto);
    if (!Tipo_Conocido(tipo)) return;
    Abre_Enlace(tipo, resto.mid(punto + 1).toLong(), Ano_Origen ? Ano_Origen : Ano_Actual);
}

void FrmUniversal::Abre_Destino() {
    if (!cmdDestino) return;
    const QString resto = cmdDestino->text().mid(9);
    const int punto = int(resto.indexOf(QLatin1Char('.')));
    if (punto <= 0) return;
    const QString codigo = resto.left(punto);
    const bool compra = EsCompra(Nombre_Form);
    QString tipo;
    if (codigo == QLatin1String("Rec")) return;   // a receipt opens nothing here
    if (codigo == QLatin1String("FCompra")) tipo = QStringLiteral("Compras");
    else if (codigo == QLatin1String("Alb")) tipo = compra ? QStringLiteral("ACompra") : QStringLiteral("Alb");
    else if (codigo == QLatin1String("Pres")) tipo = compra ? QStringLiteral("Peds") : QStringLiteral("Pres");
    else if (codigo == QLatin1String("Fact")) tipo = compra ? QStringLiteral("Compras") : QStringLiteral("Fact");
    else if (codigo == QLatin1String("Rep")) tipo = compra ? Nombre_Form : QStringLiteral("Reps");
    else return;
    Abre_Enlace(tipo, resto.mid(punto + 1).toLong(), Ano_Actual);
}

// Opening closes the window, so it runs once the click has ended. The series
// and the stock sign stay as they were.
void FrmUniversal::Abre_Enlace(const QString& tipo, long numero, int ano) {
    // Asked while the link is still on screen: No keeps it there.
    if (!Abandona_Documento()) return;
    cmdOrigen->hide();
    cmdDestino->hide();
    const QString serie = Serie();
    const int corrector = Corrector;
    QTimer::singleShot(0, [this, tipo, numero, ano, serie, corrector] {
        Abre_Documento(tipo, corrector, Titulo_Documento(tipo), ano, serie, numero);
    });
}

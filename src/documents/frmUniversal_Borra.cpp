// Deleting the stored document shown, the clear button of a new document,
// and the header lookups other windows make of a stored document.
//
// A deletion runs in ONE write transaction on the document's yearly
// database with Ventas.mdb (the stock) and the year before (the origin's
// link) joined to it: a failure leaves document, stock and links as they
// were. Origins are searched only among the kinds of the document's own side
// through the Envio + Serie index.

#include "documents/frmUniversal.h"

#include "catalogue/frmArts.h"
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "data/YearlyFiles.h"
#include "money/FPago.h"
#include "money/frmCierre2.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QDate>
#include <QPushButton>
#include <QVariant>

#include <algorithm>

namespace {

const QString kBorraVentas = QStringLiteral("borraventas");
const QString kBorraPrevio = QStringLiteral("borraprev");
const QString kBorraFactura = QStringLiteral("borrafact");

// A paid delivery note or ticket passed on to an invoice whose cash stayed
// on its own day: the invoice it names and that day. Its deletion makes that
// cash a collection of the invoice, on that day, so that the day keeps it
// while the invoice stays.
struct BorraCajaOrigen {
    long factura = -1;
    QString dia;       // "yyyymmdd"
    QString banco;     // the account of its payment method
    double importe = 0;
    int ano = 0;       // the invoice's year
};

// The source's header as stored (read through `base`, the source's file);
// factura -1 when it holds no such cash.
// `conCuenta` looks the account up too (in Ventas.mdb, read apart: never
// inside the deletion's transaction).
BorraCajaOrigen BorraLeeCajaOrigen(db::Database& base, const QString& K, long n, const QString& s, bool conCuenta) {
    BorraCajaOrigen c;
    if (K != QLatin1String("Alb") && K != QLatin1String("Ticket")) return c;
    if (!base.FieldExists(QStringLiteral("Gral") + K, QStringLiteral("FCobro"))) {
        db::Err::Clear();
        return c;
    }
    db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Envio, FCobro, Pago, TotalMon1 FROM Gral") + K +
                                              QStringLiteral(" WHERE Numero = ? AND Serie = ?"),
                                          {qint64(n), s});
    if (rs.IsOpen() && !rs.Eof()) {
        const QString envio = rs.FieldText(0);
        const QString dia = rs.FieldText(1);
        bool numero = false;
        const long factura = envio.startsWith(QLatin1String("Fact")) ? envio.mid(4).toLong(&numero) : -1;
        if (numero && factura >= 0 && dia.size() == 8 && rs.FieldText(2).startsWith(QLatin1Char('1'))) {
            c.factura = factura;
            c.dia = dia;
            if (conCuenta) c.banco = fpago::Cuentas().Banco(rs.FieldText(2));
            c.importe = rs.FieldDouble(3);
        }
    }
    rs.Close();
    db::Err::Clear();
    return c;
}

// The invoice that holds the same cash day, in the source's year or a later
// one (a pass makes its invoice in the year it runs): its year, 0 when none.
int BorraAnoFactura(db::Database& base, int ano, const BorraCajaOrigen& c, const QString& s) {
    const QString sql = QStringLiteral("SELECT 1 FROM GralFact WHERE Numero = ? AND Serie = ? AND FCobro = ? LIMIT 1");
    const QVariantList p{qint64(c.factura), s, c.dia};
    for (int a = ano; a <= std::max(ano + 1, QDate::currentDate().year()); ++a) {
        QVariant hay;
        if (a == ano) {
            hay = base.Scalar(sql, p);
        } else {
            const QString ruta = Basico::Ruta_Fichero(yearly::FileName(a));
            if (!files::Exists(ruta)) continue;
            db::Database otra = db::Database::Open(ruta);
            if (otra.IsOpen()) hay = otra.Scalar(sql, p);
            otra.Close();
        }
        db::Err::Clear();
        if (hay.isValid() && !hay.isNull()) return a;
    }
    return 0;
}

const QStringList& BorraTiposLado(bool compra) {
    // Tickets too: an invoice made from one is its destination, and its
    // deletion gives the ticket its link back (and leaves the stock the
    // ticket moved).
    static const QStringList ventas{QStringLiteral("Pres"), QStringLiteral("Alb"), QStringLiteral("Reps"),
                                    QStringLiteral("Fact"), QStringLiteral("Ticket")};
    static const QStringList compras{QStringLiteral("ACompra"), QStringLiteral("Compras"), QStringLiteral("Peds")};
    return compra ? compras : ventas;
}

// "Envio IN (?, ?)" with as many marks as links.
QString BorraCondicionEnlace(const QStringList& enlaces) {
    QStringList marcas;
    for (qsizetype i = 0; i < enlaces.size(); ++i) marcas << QStringLiteral("?");
    return QStringLiteral("Envio IN (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(") AND Serie = ?");
}

QVariantList BorraParametros(const QStringList& enlaces, const QString& serie) {
    QVariantList p;
    for (const QString& e : enlaces) p << e;
    p << serie;
    return p;
}

bool BorraFalla(const QString& que) {
    if (!db::Err::Failed()) db::Err::Raise(db::errExecute, que);
    return false;
}

}  // namespace

// ---------------------------------------------------------------- buttons

void FrmUniversal::Borra_Documento() {
    Widget();
    if (ID_Actual < 0) return;   // only a stored document is deleted
    if (!Basico::Perfil_Permite(Basico::Perfil_Actual, 10)) {
        ui::MsgBox(QStringLiteral("No tiene permiso para variar o eliminar el presente documento."), ui::vbInformation,
                   QStringLiteral("Atención"));
        return;
    }
    const int estilo = ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2;
    if (cmdDestino && !cmdDestino->isHidden() &&
        ui::AskBeforeDestroying(QStringLiteral("Este documento ha sido pasado a ") + cmdDestino->text().mid(9) +
                       QStringLiteral(" ¿Desea no obstante eliminarlo (no se eliminará el documento al que ha sido "
                                      "pasado)?"),
                   estilo, QStringLiteral("Atención")) != ui::vbYes) {
        Foco_Cliente();
        return;
    }
    if (ui::AskBeforeDestroying(QStringLiteral("¿ Desea eliminar el documento actual ?"), estilo, QStringLiteral("Atención")) !=
        ui::vbYes) {
        Foco_Cliente();
        return;
    }
    Elimina_Documento();
}

void FrmUniversal::Restaura_Documento() {
    Widget();
    if (ID_Actual < 0) ID_Actual = -1;
    Muestra();
}

// ---------------------------------------------------------------- deleting

QStringList FrmUniversal::Enlaces_Documento() const {
    const QString n = QString::number(ID_Actual);
    QStringList enlaces{Nombre_Form + n};
    // The invoicing run links a purchase document's origin with "Fact" (and a
    // purchase delivery note's with "Alb"); the conversion with the kind code.
    if (Nombre_Form == QLatin1String("Compras")) enlaces << QStringLiteral("Fact") + n;
    else if (Nombre_Form == QLatin1String("ACompra")) enlaces << QStringLiteral("Alb") + n;
    return enlaces;
}

QString FrmUniversal::Devuelve_Origen(db::Database& base, bool conAnterior) {
    const QStringList enlaces = Enlaces_Documento();
    const QString condicion = BorraCondicionEnlace(enlaces);
    const QVariantList parametros = BorraParametros(enlaces, Serie());
    for (const QString& prefijo : {QString(), kBorraPrevio + QStringLiteral(".")}) {
        if (!prefijo.isEmpty() && !conAnterior) break;
        for (const QString& tipo : BorraTiposLado(EsCompra(Nombre_Form))) {
            const QVariant n = base.Scalar(QStringLiteral("SELECT Numero FROM ") + prefijo + QStringLiteral("Gral") +
                                               tipo + QStringLiteral(" WHERE ") + condicion + QStringLiteral(" LIMIT 1"),
                                           parametros);
            if (db::Err::Failed()) {
                // An old year without this kind's table: the kind has no origin there.
                db::Err::Clear();
                continue;
            }
            if (n.isValid() && !n.isNull()) return tipo + QString::number(n.toLongLong());
        }
    }
    return {};
}

bool FrmUniversal::Elimina_Documento() {
    Widget();
    const QString K = Nombre_Form;
    const QString s = Serie();
    const long n = ID_Actual;
    auto refusa = [](const QString& mensaje) {
        ui::MsgBox(mensaje, ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    };
    if (n < 0 || !Tipo_Conocido(K)) return false;

    const QString ruta = Basico::Ruta_Fichero(yearly::FileName(Ano_Actual));
    const QString rutaPrevia = Basico::Ruta_Fichero(yearly::FileName(Ano_Actual - 1));
    db::Err::Clear();
    if (!files::Exists(ruta))
        return refusa(QStringLiteral("No se ha podido eliminar el documento. No existe ") +
                      yearly::FileName(Ano_Actual) + QStringLiteral("."));
    const QString diaCaja = frmCierre2().Primera_Fecha_Documento(K, n, s, Ano_Actual);
    db::Database base = db::Database::Open(ruta);
    bool ok = base.IsOpen() && base.Attach(kBorraVentas, Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    const bool conAnterior = ok && files::Exists(rutaPrevia) && base.Attach(kBorraPrevio, rutaPrevia);
    if (ok && !conAnterior) db::Err::Clear();   // without the year before, only this year is searched
    // A source whose cash stayed on its day while its invoice holds it: the
    // file where that cash becomes the invoice's collection. The invoice's
    // own when the closings of the day read its collections there (its year
    // or the next), else this one.
    BorraCajaOrigen caja = ok ? BorraLeeCajaOrigen(base, K, n, s, true) : BorraCajaOrigen{};
    QString facturas;   // "" this file, else the alias of the invoice's file
    QString cobrosEn;   // the same, or "" when the collection stays in this file
    if (caja.factura >= 0) {
        caja.ano = BorraAnoFactura(base, Ano_Actual, caja, s);
        if (caja.ano == 0) {
            caja.factura = -1;   // no invoice holds it any more: it goes with its document
        } else if (caja.ano != Ano_Actual) {
            ok = base.Attach(kBorraFactura, Basico::Ruta_Fichero(yearly::FileName(caja.ano)));
            facturas = kBorraFactura + QStringLiteral(".");
            if (caja.ano == Ano_Actual + 1) cobrosEn = facturas;
        }
    }
    ok = ok && base.BeginTrans();

    const QVariantList clave{qint64(n), s};
    if (ok) {
        // The stock: quotes and purchase orders never moved it; a destination
        // other than a receipt or an order carries it; so does an origin
        // other than a quote or an order.
        bool devolver = K != QLatin1String("Pres") && K != QLatin1String("Peds") && Corrector != 0;
        if (devolver) {
            db::Recordset cab = base.OpenRecordset(QStringLiteral("SELECT Envio FROM Gral") + K +
                                                       QStringLiteral(" WHERE Numero = ? AND Serie = ?"),
                                                   clave);
            ok = cab.IsOpen() || BorraFalla(QStringLiteral("No se puede leer el documento."));
            if (ok && !cab.Eof()) {
                const QString envio = cab.Field(0).isNull() ? QString() : cab.Field(0).toString();
                devolver = envio.isEmpty() || envio.left(3) == QLatin1String("Rec") ||
                           envio.left(3) == QLatin1String("Ped");
            }
            cab.Close();
        }
        if (ok && devolver) {
            const QString origen = Devuelve_Origen(base, conAnterior);
            devolver = origen.isEmpty() || origen.startsWith(QLatin1String("Pre")) ||
                       origen.startsWith(QLatin1String("Ped"));
        }
        if (ok && devolver) {
            db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT CBarras, Cantidad FROM Det") + K +
                                                      QStringLiteral(" WHERE Numero = ? AND Serie = ?"),
                                                  clave);
            ok = rs.IsOpen() || BorraFalla(QStringLiteral("No se pueden leer las líneas del documento."));
            QList<QPair<QString, double>> lineas;
            for (; ok && !rs.Eof(); rs.MoveNext()) {
                const QVariant codigo = rs.Field(0);
                const QVariant cantidad = rs.Field(1);
                if (codigo.isNull() || codigo.toString().isEmpty() || cantidad.isNull()) continue;
                lineas.append({codigo.toString(), Basico::Val(cantidad.toString()) * Corrector});
            }
            rs.Close();
            for (const auto& l : lineas) {
                if (!ok) break;
                ok = l.second == 0 || frmArts().Varia_Existencias(base, l.first, l.second);
            }
        }
    }
    // The source's cash becomes the invoice's collection on its day, while
    // the source is as read and the invoice still holds that day.
    if (ok && caja.factura >= 0) {
        const BorraCajaOrigen ahora = BorraLeeCajaOrigen(base, K, n, s, false);
        if (ahora.factura != caja.factura || ahora.dia != caja.dia) caja.factura = -1;
    }
    if (ok && caja.factura >= 0) {
        ok = base.Execute(QStringLiteral("INSERT INTO %1Cobros (ID, Serie, Corrector, Fecha, Banco, Importe, Nombre_Form) "
                                         "SELECT ?, ?, 1, ?, ?, ?, 'Fact' FROM %2GralFact "
                                         "WHERE Numero = ? AND Serie = ? AND FCobro = ? LIMIT 1")
                              .arg(cobrosEn, facturas),
                          {qint64(caja.factura), s, caja.dia, caja.banco, caja.importe, qint64(caja.factura), s,
                           caja.dia});
    }
    const QString donde = QStringLiteral(" WHERE Numero = ? AND Serie = ?");
    ok = ok && base.Execute(QStringLiteral("DELETE FROM Det") + K + donde, clave);
    ok = ok && base.Execute(QStringLiteral("DELETE FROM Obra") + K + donde, clave);
    ok = ok && base.Execute(QStringLiteral("DELETE FROM Gral") + K + donde, clave);
    // Every kind: debts and the collection calendar never list a deleted
    // document. Its collections stay.
    ok = ok && base.Execute(QStringLiteral("DELETE FROM Vencimientos WHERE ID = ? AND Serie = ? AND Nombre_Form = ?"),
                            {qint64(n), s, K});

    // The origin's link, in this year or the year before: every header of
    // the first kind that names this document loses it.
    if (ok) {
        const QStringList enlaces = Enlaces_Documento();
        const QString condicion = BorraCondicionEnlace(enlaces);
        const QVariantList parametros = BorraParametros(enlaces, s);
        bool hecho = false;
        for (const QString& prefijo : {QString(), kBorraPrevio + QStringLiteral(".")}) {
            if (hecho || !ok || (!prefijo.isEmpty() && !conAnterior)) break;
            for (const QString& tipo : BorraTiposLado(EsCompra(K))) {
                const QString tabla = prefijo + QStringLiteral("Gral") + tipo;
                const QVariant hay = base.Scalar(QStringLiteral("SELECT 1 FROM ") + tabla + QStringLiteral(" WHERE ") +
                                                     condicion + QStringLiteral(" LIMIT 1"),
                                                 parametros);
                if (db::Err::Failed()) {
                    db::Err::Clear();   // a year without this kind's table
                    continue;
                }
                if (!hay.isValid() || hay.isNull()) continue;
                // A delivery note or ticket gets its cash back as its own,
                // on its day, as one never passed on.
                if (tipo == QLatin1String("Alb") || tipo == QLatin1String("Ticket")) {
                    ok = base.Execute(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET FCobro = NULL WHERE ") +
                                          condicion,
                                      parametros);
                    if (!ok && db::Err::Number() == db::errNoSuchField) {
                        db::Err::Clear();   // a file that never had the cash day
                        ok = true;
                    }
                }
                ok = ok && base.Execute(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET Envio = '' WHERE ") +
                                            condicion,
                                        parametros);
                hecho = true;
                break;
            }
        }
    }
    // The checkpoints of this year's file the document weighed on go with it.
    ok = ok && frmCierre2().Depura_Documento(base, diaCaja, QString());
    ok = ok && base.CommitTrans();
    if (!ok) {
        const QString motivo = db::Err::Description();
        if (base.InTransaction()) base.Rollback();
        base.Close();
        db::Err::Clear();
        return refusa(QStringLiteral("No se ha podido eliminar el documento. ") + motivo);
    }
    base.Close();
    db::Err::Clear();
    frmCierre2().Depura_Documento(diaCaja, QString());
    ID_Actual = -1;
    Muestra();
    return true;
}

// ---------------------------------------------------------------- lookups

QString FrmUniversal::Lee_Cabecera(const QString& columna, const QString& NForm, long ID, const QString& Serie,
                                   int Ano) {
    QString resultado;
    if (!Tipo_Conocido(NForm)) {
        db::Err::Raise(db::errExecute, QStringLiteral("Tipo de documento desconocido: ") + NForm);
        return resultado;
    }
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(Ano)));
    if (!base.IsOpen()) return resultado;
    db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM Gral") + NForm +
                                              QStringLiteral(" WHERE Numero = ? AND Serie = ?"),
                                          {qint64(ID), Serie});
    if (rs.IsOpen() && !rs.Eof() && !rs.Field(0).isNull()) resultado = rs.Field(0).toString();
    rs.Close();
    base.Close();
    return resultado;
}

QString FrmUniversal::Devuelve_Cliente(const QString& NForm, long ID, const QString& Serie, int Ano) {
    return Lee_Cabecera(QStringLiteral("Cliente"), NForm, ID, Serie, Ano);
}

QString FrmUniversal::Devuelve_DNI(const QString& NForm, long ID, const QString& Serie, int Ano) {
    return Lee_Cabecera(QStringLiteral("DNI"), NForm, ID, Serie, Ano);
}

QString FrmUniversal::Devuelve_Poliza(const QString& NForm, long ID, const QString& Serie, int Ano) {
    return Lee_Cabecera(QStringLiteral("Poliza"), NForm, ID, Serie, Ano);
}

QString FrmUniversal::Devuelve_Siniestro(const QString& NForm, long ID, const QString& Serie, int Ano) {
    return Lee_Cabecera(QStringLiteral("RefSiniestro"), NForm, ID, Serie, Ano);
}

QDate FrmUniversal::Devuelve_Fecha(const QString& NForm, long ID, int Ano, const std::optional<QString>& Serie) {
    QDate fecha = QDate::currentDate();
    if (!Tipo_Conocido(NForm)) {
        db::Err::Raise(db::errExecute, QStringLiteral("Tipo de documento desconocido: ") + NForm);
        return fecha;
    }
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(Ano)));
    if (!base.IsOpen()) return fecha;
    QString sql = QStringLiteral("SELECT Fecha FROM Gral") + NForm + QStringLiteral(" WHERE Numero = ?");
    QVariantList p{qint64(ID)};
    if (Serie) {
        sql += QStringLiteral(" AND Serie = ?");
        p << *Serie;
    }
    // Without a series: the first row with that number, in storing order.
    db::Recordset rs = base.OpenRecordset(sql + QStringLiteral(" ORDER BY rowid LIMIT 1"), p);
    if (rs.IsOpen() && !rs.Eof() && !rs.Field(0).isNull()) {
        const QVariant v = rs.Field(0);
        QDate d = v.toDate();
        if (!d.isValid()) d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        if (d.isValid()) fecha = d;
    }
    rs.Close();
    base.Close();
    return fecha;
}

QString FrmUniversal::Devuelve_FacturarA(const QString& NForm, long Numero, const QString& Serie, int Ano) {
    QString resultado;
    if (Tipo_Conocido(NForm)) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(Ano)));
        if (base.IsOpen()) {
            db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT FacturarA, Cliente FROM Gral") + NForm +
                                                      QStringLiteral(" WHERE Numero = ? AND Serie = ?"),
                                                  {qint64(Numero), Serie});
            if (rs.IsOpen() && !rs.Eof()) {
                const QVariant facturarA = rs.Field(0);
                const QVariant cliente = rs.Field(1);
                if (!facturarA.isNull() && !facturarA.toString().isEmpty()) resultado = facturarA.toString();
                else if (!cliente.isNull()) resultado = cliente.toString();
            }
            rs.Close();
            base.Close();
        }
    }
    db::Err::Clear();
    return resultado;
}

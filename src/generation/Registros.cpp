#include "Registros.h"

#include "Decimal.h"
#include "GeneradorXML.h"

#include "forms/Formats.h"
#include "forms/General.h"
#include "store/JetSql.h"

namespace velda {

namespace {
QDate fechaDe(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    const QString s = valor.toString().trimmed();
    const QDateTime dt = parseDbDateTime(s);
    if (dt.isValid())
        return dt.date();
    return parseFecha(s.section(u' ', 0, 0));
}

QString textoDe(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    if (esNumerico(valor)) {
        const auto d = Decimal::deValor(valor);
        return d ? d->texto() : valor.toString();
    }
    return valor.toString();
}

QString campoCuit(const Row& fila)
{
    const QVariant cuit = fila.value(u"Com_CUIT");
    return fila.integer(u"controlCUIT") != 0 ? formatearCampo(cuit, QStringLiteral("CUIT"), 11) : formatearCampo(cuit, QStringLiteral("TEXTO"), 11);
}

QString T(const QVariant& v, int largo) { return formatearCampo(v, QStringLiteral("TEXTO"), largo); }
QString N(const QVariant& v, int largo, int dec = 0) { return formatearCampo(v, QStringLiteral("NUMERO"), largo, dec); }
QString F(const QVariant& v) { return formatearCampo(v, QStringLiteral("FECHA"), 8); }
} // namespace

QString mayusculas(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r) {
        if (c.unicode() > 0xFF)
            continue;
        const char32_t u = QChar::toUpper(char32_t(c.unicode()));
        if (u <= 0xFF)
            c = QChar(char16_t(u));
    }
    return r;
}

QString recorto(const QString& texto)
{
    qsizetype a = 0, b = texto.size();
    while (a < b && texto[a] == u' ')
        ++a;
    while (b > a && texto[b - 1] == u' ')
        --b;
    return texto.mid(a, b - a);
}

QString formatearCampo(const QVariant& valor, const QString& tipo, int largo, int decimales)
{
    const QString t = tipo.toUpper();
    if (t == u"TEXTO") {
        QString s = textoDe(valor);
        if (s.isEmpty())
            s = QStringLiteral(" ");
        return mayusculas(s).left(largo).leftJustified(largo, u' ');
    }
    if (t == u"NUMERO") {
        Decimal d = Decimal::deValor(valor).value_or(Decimal{});
        d = d.redondeado(decimales);
        const QString digitos = d.digitos(largo, decimales);
        return d.negativo && !d.esCero() ? u'-' + digitos : digitos;
    }
    if (t == u"FECHA") {
        const QDate d = fechaDe(valor);
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
    }
    if (t == u"CUIT")
        return soloDigitos(textoDe(valor));
    return textoDe(valor);
}

int tipoPresentacion(int djTipo) { return djTipo == 1 ? 1 : 2; }

QString REG_01(const Cabecera& c)
{
    const Firmante& f = c.firmante;
    const QString documento = f.controlCuit ? T(formatearCampo(f.nroDocume, QStringLiteral("CUIT"), 11), 11) : T(f.nroDocume, 11);
    return QStringLiteral("01") + T(kAplicativo, 8) + N(kVersionMayor, 5) + N(kRevision, 3) + N(c.cuit, 11) + T(c.razonSocial.left(50), 80)
         + N(c.tipo, 1) + N(c.rectif, 2) + N(c.anio, 4) + N(c.periodo, 1) + T(f.apellidoNombre, 30) + N(f.caracter, 2)
         + N(f.tipoDocume, 1) + documento + T(f.email, 50) + N(c.actividad == u"C" ? 10 : 9, 2) + N(1, 1);
}

QString REG_02(const Row& r, const QString& actividad)
{
    QString s = QStringLiteral("02") + N(r.value(u"Com_Codigo"), 5) + T(r.value(u"Com_ApellidoNombre"), 50) + N(r.value(u"Com_TipoDocume"), 1)
              + campoCuit(r);
    if (actividad == u"C") {
        s += F(r.value(u"Com_FechaEmision")) + N(r.value(u"Com_NroSucursal"), 4) + T(r.value(u"Com_NroEmision"), 8)
           + T(r.value(u"Com_NroRemito"), 13) + N(r.value(u"Com_Importe"), 8, 1);
    } else {
        s += F(r.value(u"Com_FechaInicio")) + F(r.value(u"Com_FechaFin")) + N(r.value(u"Com_PorcEjecucion"), 2) + N(r.value(u"Com_SupCub"), 7)
           + N(r.value(u"Com_SupSemiCub"), 7) + N(r.integer(u"Com_RegimenPH") == 0 ? 0 : 1, 1) + T(r.value(u"Com_ExpedienteMun"), 12);
    }
    return s;
}

QString REG_03(const Row& r)
{
    return QStringLiteral("03") + N(r.value(u"Com_Codigo"), 5) + N(r.value(u"Djd_TipoDomicilio"), 1) + N(r.value(u"Com_TipoDocume"), 1)
         + campoCuit(r) + T(r.value(u"t_Calle"), 40) + N(r.value(u"n_Numero"), 5)
         + T(r.integer(u"b_Sin_Numero") == 1 ? QStringLiteral("S") : QStringLiteral("N"), 1) + T(r.value(u"n_Ruta"), 6)
         + T(r.value(u"t_Km"), 6) + T(r.value(u"t_Torre"), 3) + T(r.value(u"t_Piso"), 3) + T(r.value(u"t_Depto"), 4)
         + T(r.value(u"t_Manzana"), 3) + T(r.value(u"n_Localidad"), 40) + N(r.value(u"n_Partido"), 3) + N(r.value(u"n_CPostal"), 8)
         + N(r.value(u"n_Provincia"), 2) + T(r.value(u"n_TelPref"), 5) + T(r.value(u"n_TelNro"), 10) + T(r.value(u"n_FaxPref"), 5)
         + T(r.value(u"n_FaxNro"), 10) + T(r.value(u"t_Email"), 40) + T(r.value(u"t_Observacion"), 25) + T(r.value(u"n_NroPdo"), 3)
         + T(r.value(u"n_NroPda"), 6) + T(r.value(u"n_DigitoV"), 1);
}

QString REG_04(const DatosMulta& m)
{
    auto caja = [](const QString& s) { return s.trimmed().isEmpty() ? QVariant(0) : QVariant(s.trimmed()); };
    const QString expediente = N(caja(m.caracteristica), 5) + N(caja(m.tipoExpediente), 1) + N(caja(m.nroExpediente), 7)
                             + N(caja(m.anioExpediente), 4) + N(caja(m.alcance), 4) + T(QStringLiteral("00"), 2);
    return QStringLiteral("04") + N(m.tipo, 1) + F(m.fechaPago) + N(m.nroResolucion, 8) + T(expediente, 23) + N(m.importe, 8, 1);
}

QString REG_90(int tipo, int cantidad) { return QStringLiteral("90") + N(tipo, 2) + N(cantidad, 7); }

} // namespace velda

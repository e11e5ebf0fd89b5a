#include "Registros.h"

#include "Decimal.h"
#include "GeneradorXML.h"

#include "forms/Formats.h"
#include "forms/General.h"
#include "store/JetSql.h"

#include <array>
#include <cmath>
#include <vector>

namespace velda {

namespace {
QDate fechaDe(const QVariant &valor) {
  if (valor.isNull())
    return {};
  if (valor.typeId() == QMetaType::QDate)
    return valor.toDate();
  if (valor.typeId() == QMetaType::QDateTime)
    return valor.toDateTime().date();
  // The stored form "yyyy-MM-dd hh:mm:ss" read as a plain date: no time zone
  // involved.
  const QString s = valor.toString().trimmed();
  if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-') {
    const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (d.isValid())
      return d;
  }
  return parseFecha(s.section(u' ', 0, 0));
}

QString textoDe(const QVariant &valor) {
  if (valor.isNull())
    return {};
  if (esNumerico(valor)) {
    const auto d = Decimal::deValor(valor);
    return d ? d->texto() : valor.toString();
  }
  return valor.toString();
}

const std::array<char16_t, 256> &tablaMayusculas() {
  static const std::array<char16_t, 256> t = [] {
    std::array<char16_t, 256> r{};
    for (int c = 0; c < 256; ++c) {
      const char32_t u = QChar::toUpper(char32_t(c));
      r[size_t(c)] = u <= 0xFF ? char16_t(u) : char16_t(c);
    }
    return r;
  }();
  return t;
}

// The field appenders: the records are built in place, one reserved string
// each.
void addTexto(QString &out, const QVariant &v, int largo) {
  const QString s =
      v.typeId() == QMetaType::QString ? v.toString() : textoDe(v);
  const auto &up = tablaMayusculas();
  const qsizetype n = std::min<qsizetype>(s.size(), largo);
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = s[i].unicode();
    out += QChar(c < 256 ? up[c] : c);
  }
  for (qsizetype i = n; i < largo; ++i)
    out += u' ';
}

void addEntero(QString &out, bool negativo, quint64 abs, int largo,
               int decimales) {
  char buf[24];
  int n = 0;
  do {
    buf[n++] = char('0' + abs % 10);
    abs /= 10;
  } while (abs);
  if (negativo && !(n == 1 && buf[0] == '0'))
    out += u'-';
  for (int i = n; i < largo; ++i)
    out += u'0';
  while (n)
    out += QChar(char16_t(buf[--n]));
  for (int i = 0; i < decimales; ++i)
    out += u'0';
}

void addNumero(QString &out, const QVariant &v, int largo, int decimales) {
  switch (v.typeId()) {
  case QMetaType::LongLong:
  case QMetaType::Int:
  case QMetaType::Short:
  case QMetaType::Long: {
    const qint64 x = v.toLongLong();
    addEntero(out, x < 0, x < 0 ? quint64(0) - quint64(x) : quint64(x), largo,
              decimales);
    return;
  }
  case QMetaType::Double: {
    // Whole numbers are exact in a double; only fractions go through the
    // decimal digits.
    const double d = v.toDouble();
    if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 1e15) {
      addEntero(out, d < 0, quint64(std::abs(d)), largo, decimales);
      return;
    }
    break;
  }
  default:
    break;
  }
  const Decimal d =
      Decimal::deValor(v).value_or(Decimal{}).redondeado(decimales);
  if (d.negativo && !d.esCero())
    out += u'-';
  out += d.digitos(largo, decimales);
}

void addFecha(QString &out, const QVariant &v) {
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString();
    if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-') {
      bool ok = true;
      auto num = [&](int from, int len) {
        int r = 0;
        for (int i = from; i < from + len; ++i) {
          if (!s[i].isDigit())
            ok = false;
          r = r * 10 + (s[i].unicode() - '0');
        }
        return r;
      };
      const int y = num(0, 4), m = num(5, 2), d = num(8, 2);
      if (ok && QDate::isValid(y, m, d)) {
        out += QStringView(s).left(4);
        out += QStringView(s).mid(5, 2);
        out += QStringView(s).mid(8, 2);
        return;
      }
    }
  }
  const QDate d = fechaDe(v);
  out += d.isValid() ? d.toString(QStringLiteral("yyyyMMdd"))
                     : QStringLiteral("00000000");
}

void addCuitDoc(QString &out, const QVariant &cuit, const QVariant &control) {
  if (control.toLongLong() != 0)
    out += soloDigitos(textoDe(cuit));
  else
    addTexto(out, cuit, 11);
}

QString T(const QVariant &v, int largo) {
  QString s;
  addTexto(s, v, largo);
  return s;
}
QString N(const QVariant &v, int largo, int dec = 0) {
  QString s;
  addNumero(s, v, largo, dec);
  return s;
}
QString F(const QVariant &v) {
  QString s;
  addFecha(s, v);
  return s;
}

enum Col02 {
  c2Codigo,
  c2Nombre,
  c2TipoDoc,
  c2Cuit,
  c2Control,
  c2Fecha,
  c2Sucursal,
  c2Emision,
  c2Remito,
  c2Importe
};
enum Col02E {
  e2Codigo,
  e2Nombre,
  e2TipoDoc,
  e2Cuit,
  e2Control,
  e2Inicio,
  e2Fin,
  e2Porc,
  e2SupCub,
  e2SupSemi,
  e2Regimen,
  e2Expediente
};
enum Col03 {
  c3Codigo,
  c3TipoDom,
  c3TipoDoc,
  c3Cuit,
  c3Control,
  c3Calle,
  c3Numero,
  c3SinNumero,
  c3Ruta,
  c3Km,
  c3Torre,
  c3Piso,
  c3Depto,
  c3Manzana,
  c3Localidad,
  c3Partido,
  c3CPostal,
  c3Provincia,
  c3TelPref,
  c3TelNro,
  c3FaxPref,
  c3FaxNro,
  c3Email,
  c3Observacion,
  c3NroPdo,
  c3NroPda,
  c3DigitoV
};

std::vector<QVariant> porNombre(const Row &r, const QStringList &columnas) {
  std::vector<QVariant> v;
  v.reserve(size_t(columnas.size()));
  for (const QString &c : columnas)
    v.push_back(r.value(c));
  return v;
}
} // namespace

QString mayusculas(const QString &texto) {
  QString r = texto;
  for (QChar &c : r) {
    if (c.unicode() > 0xFF)
      continue;
    const char32_t u = QChar::toUpper(char32_t(c.unicode()));
    if (u <= 0xFF)
      c = QChar(char16_t(u));
  }
  return r;
}

QString recorto(const QString &texto) {
  qsizetype a = 0, b = texto.size();
  while (a < b && texto[a] == u' ')
    ++a;
  while (b > a && texto[b - 1] == u' ')
    --b;
  return texto.mid(a, b - a);
}

QString formatearCampo(const QVariant &valor, const QString &tipo, int largo,
                       int decimales) {
  auto es = [&](QLatin1StringView t) {
    return tipo.compare(t, Qt::CaseInsensitive) == 0;
  };
  QString r;
  if (es(QLatin1StringView("TEXTO"))) {
    const QString s = textoDe(valor);
    addTexto(r, s.isEmpty() ? QStringLiteral(" ") : s, largo);
  } else if (es(QLatin1StringView("NUMERO"))) {
    addNumero(r, valor, largo, decimales);
  } else if (es(QLatin1StringView("FECHA"))) {
    addFecha(r, valor);
  } else if (es(QLatin1StringView("CUIT"))) {
    r = soloDigitos(textoDe(valor));
  } else {
    r = textoDe(valor);
  }
  return r;
}

int tipoPresentacion(int djTipo) { return djTipo == 1 ? 1 : 2; }

QString REG_01(const Cabecera &c) {
  const Firmante &f = c.firmante;
  const QString documento =
      f.controlCuit
          ? T(formatearCampo(f.nroDocume, QStringLiteral("CUIT"), 11), 11)
          : T(f.nroDocume, 11);
  return QStringLiteral("01") + T(kAplicativo, 8) + N(kVersionMayor, 5) +
         N(kRevision, 3) + N(c.cuit, 11) + T(c.razonSocial.left(50), 80) +
         N(c.tipo, 1) + N(c.rectif, 2) + N(c.anio, 4) + N(c.periodo, 1) +
         T(f.apellidoNombre, 30) + N(f.caracter, 2) + N(f.tipoDocume, 1) +
         documento + T(f.email, 50) + N(c.actividad == u"C" ? 10 : 9, 2) +
         N(1, 1);
}

const QStringList &columnasREG_02(const QString &actividad) {
  static const QStringList c{
      QStringLiteral("Com_Codigo"),      QStringLiteral("Com_ApellidoNombre"),
      QStringLiteral("Com_TipoDocume"),  QStringLiteral("Com_CUIT"),
      QStringLiteral("controlCUIT"),     QStringLiteral("Com_FechaEmision"),
      QStringLiteral("Com_NroSucursal"), QStringLiteral("Com_NroEmision"),
      QStringLiteral("Com_NroRemito"),   QStringLiteral("Com_Importe")};
  static const QStringList e{
      QStringLiteral("Com_Codigo"),     QStringLiteral("Com_ApellidoNombre"),
      QStringLiteral("Com_TipoDocume"), QStringLiteral("Com_CUIT"),
      QStringLiteral("controlCUIT"),    QStringLiteral("Com_FechaInicio"),
      QStringLiteral("Com_FechaFin"),   QStringLiteral("Com_PorcEjecucion"),
      QStringLiteral("Com_SupCub"),     QStringLiteral("Com_SupSemiCub"),
      QStringLiteral("Com_RegimenPH"),  QStringLiteral("Com_ExpedienteMun")};
  return actividad == u"C" ? c : e;
}

const QStringList &columnasREG_03() {
  static const QStringList c = [] {
    QStringList r;
    for (const char *n : {"Com_Codigo", "Djd_TipoDomicilio", "Com_TipoDocume",
                          "Com_CUIT",   "controlCUIT",       "t_Calle",
                          "n_Numero",   "b_Sin_Numero",      "n_Ruta",
                          "t_Km",       "t_Torre",           "t_Piso",
                          "t_Depto",    "t_Manzana",         "n_Localidad",
                          "n_Partido",  "n_CPostal",         "n_Provincia",
                          "n_TelPref",  "n_TelNro",          "n_FaxPref",
                          "n_FaxNro",   "t_Email",           "t_Observacion",
                          "n_NroPdo",   "n_NroPda",          "n_DigitoV"})
      r << QString::fromLatin1(n);
    return r;
  }();
  return c;
}

QString REG_02(const QVariant *v, const QString &actividad) {
  QString s;
  s.reserve(114);
  s += QStringLiteral("02");
  if (actividad == u"C") {
    addNumero(s, v[c2Codigo], 5, 0);
    addTexto(s, v[c2Nombre], 50);
    addNumero(s, v[c2TipoDoc], 1, 0);
    addCuitDoc(s, v[c2Cuit], v[c2Control]);
    addFecha(s, v[c2Fecha]);
    addNumero(s, v[c2Sucursal], 4, 0);
    addTexto(s, v[c2Emision], 8);
    addTexto(s, v[c2Remito], 13);
    addNumero(s, v[c2Importe], 8, 1);
  } else {
    addNumero(s, v[e2Codigo], 5, 0);
    addTexto(s, v[e2Nombre], 50);
    addNumero(s, v[e2TipoDoc], 1, 0);
    addCuitDoc(s, v[e2Cuit], v[e2Control]);
    addFecha(s, v[e2Inicio]);
    addFecha(s, v[e2Fin]);
    addNumero(s, v[e2Porc], 2, 0);
    addNumero(s, v[e2SupCub], 7, 0);
    addNumero(s, v[e2SupSemi], 7, 0);
    addNumero(s, v[e2Regimen].toLongLong() == 0 ? 0 : 1, 1, 0);
    addTexto(s, v[e2Expediente], 12);
  }
  return s;
}

QString REG_02(const Row &r, const QString &actividad) {
  return REG_02(porNombre(r, columnasREG_02(actividad)).data(), actividad);
}

QString REG_03(const QVariant *v) {
  QString s;
  s.reserve(249);
  s += QStringLiteral("03");
  addNumero(s, v[c3Codigo], 5, 0);
  addNumero(s, v[c3TipoDom], 1, 0);
  addNumero(s, v[c3TipoDoc], 1, 0);
  addCuitDoc(s, v[c3Cuit], v[c3Control]);
  addTexto(s, v[c3Calle], 40);
  addNumero(s, v[c3Numero], 5, 0);
  s += v[c3SinNumero].toLongLong() == 1 ? u'S' : u'N';
  addTexto(s, v[c3Ruta], 6);
  addTexto(s, v[c3Km], 6);
  addTexto(s, v[c3Torre], 3);
  addTexto(s, v[c3Piso], 3);
  addTexto(s, v[c3Depto], 4);
  addTexto(s, v[c3Manzana], 3);
  addTexto(s, v[c3Localidad], 40);
  addNumero(s, v[c3Partido], 3, 0);
  addNumero(s, v[c3CPostal], 8, 0);
  addNumero(s, v[c3Provincia], 2, 0);
  addTexto(s, v[c3TelPref], 5);
  addTexto(s, v[c3TelNro], 10);
  addTexto(s, v[c3FaxPref], 5);
  addTexto(s, v[c3FaxNro], 10);
  addTexto(s, v[c3Email], 40);
  addTexto(s, v[c3Observacion], 25);
  addTexto(s, v[c3NroPdo], 3);
  addTexto(s, v[c3NroPda], 6);
  addTexto(s, v[c3DigitoV], 1);
  return s;
}

QString REG_03(const Row &r) {
  return REG_03(porNombre(r, columnasREG_03()).data());
}

QString REG_04(const DatosMulta &m) {
  auto caja = [](const QString &s) {
    return s.trimmed().isEmpty() ? QVariant(0) : QVariant(s.trimmed());
  };
  const QString expediente =
      N(caja(m.caracteristica), 5) + N(caja(m.tipoExpediente), 1) +
      N(caja(m.nroExpediente), 7) + N(caja(m.anioExpediente), 4) +
      N(caja(m.alcance), 4) + T(QStringLiteral("00"), 2);
  return QStringLiteral("04") + N(m.tipo, 1) + F(m.fechaPago) +
         N(m.nroResolucion, 8) + T(expediente, 23) + N(m.importe, 8, 1);
}

QString REG_90(int tipo, int cantidad) {
  return QStringLiteral("90") + N(tipo, 2) + N(cantidad, 7);
}

} // namespace velda

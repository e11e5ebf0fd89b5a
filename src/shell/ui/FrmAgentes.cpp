/*
 * Shows the agents this installation has data for and lets the user pick one or type another
 * agent's CUIT. cargo reads the database password and calls leoAgentes with it, then fills the
 * list, the notice and the enabled state from the result; "Reintentar" runs cargo again. Typing in
 * the box clears the list's current row and, once the box holds 11 digits, looks the taxpayer up
 * to show its name beside it. Choosing a row clears the box. ingreso uses the box first and the
 * current row second, stores the resulting command line in linea_, remembers it in the settings
 * and accepts.
 */
#include "FrmAgentes.h"

#include "forms/General.h"
#include "forms/ui/Ayuda.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/MsgLib.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>

namespace velda {

namespace {
// Item data role that holds an agent's command line; an empty value marks an agent missing from
// the host's taxpayer file.
constexpr int kLineaRole = Qt::UserRole + 1;

// Splits an 11-digit CUIT into groups of 2, 8 and 1; for example "20123456789" becomes
// "20-12345678-9". Any other length is returned unchanged.
QString cuitConGuiones(const QString& digitos)
{
    return digitos.size() == 11 ? digitos.left(2) + u'-' + digitos.mid(2, 8) + u'-' + digitos.right(1) : digitos;
}
} // namespace

FrmAgentes::FrmAgentes(const AppPaths& paths, const Settings& ajustes, QWidget* parent) : QDialog(parent), paths_(paths), ajustes_(ajustes)
{
    setObjectName(QStringLiteral("FrmAgentes"));
    setWindowTitle(QStringLiteral("Ingreso al sistema"));
    ayuda::asigno(this, ayuda::Tema::Inicio);

    lblAviso_ = new QLabel(this);
    lblAviso_->setObjectName(QStringLiteral("lblAviso"));
    lblAviso_->setWordWrap(true);
    lblAviso_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    lstAgentes_ = new QTreeWidget(this);
    lstAgentes_->setObjectName(QStringLiteral("lstAgentes"));
    lstAgentes_->setHeaderLabels({QStringLiteral("C.U.I.T."), QStringLiteral("Apellido y Nombre / Razón Social")});
    lstAgentes_->setRootIsDecorated(false);
    lstAgentes_->setAllColumnsShowFocus(true);
    lstAgentes_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto* lblLista = new QLabel(QStringLiteral("&Agentes con datos en esta instalación:"), this);
    lblLista->setBuddy(lstAgentes_);

    txtCuit_ = new QLineEdit(this);
    txtCuit_->setObjectName(QStringLiteral("txtCuit"));
    // Only digits and dashes are accepted, up to 13 characters, which is 11 digits plus two
    // dashes; where the dashes go is not checked here.
    txtCuit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]{0,13}")), txtCuit_));
    txtCuit_->setPlaceholderText(QStringLiteral("con o sin guiones"));
    // Room for a whole CUIT with its dashes, the frame and the margins.
    txtCuit_->setFixedWidth(txtCuit_->fontMetrics().horizontalAdvance(QStringLiteral("00-00000000-00")) + 40);
    auto* lblCuit = new QLabel(QStringLiteral("&Otro agente, C.U.I.T.:"), this);
    lblCuit->setBuddy(txtCuit_);
    lblOtro_ = new QLabel(this);
    lblOtro_->setObjectName(QStringLiteral("lblOtro"));

    cmdIngresar_ = new QPushButton(QStringLiteral("&Ingresar"), this);
    cmdIngresar_->setObjectName(QStringLiteral("cmdIngresar"));
    cmdIngresar_->setDefault(true);
    cmdReintentar_ = new QPushButton(QStringLiteral("&Reintentar"), this);
    cmdReintentar_->setObjectName(QStringLiteral("cmdReintentar"));
    cmdReintentar_->setAutoDefault(false);
    auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
    salir->setObjectName(QStringLiteral("cmdSalir"));
    salir->setAutoDefault(false);

    vbox(
        {lblAviso_, lblLista, {lstAgentes_, 1}, hbox({lblCuit, txtCuit_, {lblOtro_, 1}}), buttonRow({cmdIngresar_, cmdReintentar_, salir})},
        this);
    resize(560, 380);

    connect(cmdIngresar_, &QPushButton::clicked, this, &FrmAgentes::ingreso);
    connect(cmdReintentar_, &QPushButton::clicked, this, &FrmAgentes::cargo);
    connect(salir, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a row, by double click or Enter, enters with that row at once.
    connect(lstAgentes_, &QTreeWidget::itemActivated, this, [this] { ingreso(); });
    connect(lstAgentes_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual) {
        if (actual)
            txtCuit_->clear(); // a row chosen in the list wins over the box
    });
    // Every edit runs muestroOtro, which unselects the list and refreshes the name shown beside
    // the box.
    connect(txtCuit_, &QLineEdit::textChanged, this, &FrmAgentes::muestroOtro);
    // Filled at construction, so the dialog opens with its list and notice ready.
    cargo();
}

void FrmAgentes::cargo()
{
    // The password stays empty when reading it fails, and leoAgentes is still called with it.
    QString clave;
    try {
        clave = ajustes_.databasePassword();
    } catch (const Error&) {
        // Without it the data cannot be read; the box still starts any agent,
        // and start-up then says what is missing.
    }
    const Agentes a = leoAgentes(paths_, clave, ajustes_.ultimoAgente());
    lstAgentes_->clear();
    QTreeWidgetItem* ultimo = nullptr;
    for (const AgenteConDatos& x : a.conDatos) {
        auto* item = new QTreeWidgetItem(lstAgentes_);
        item->setText(0, cuitConGuiones(x.cuit));
        item->setData(0, kLineaRole, x.linea);
        // Such rows are greyed out and cannot be selected, so ingreso can never take their empty
        // line, and they are never preselected.
        if (x.linea.isEmpty()) {
            item->setText(1, QStringLiteral("(no figura en el archivo de contribuyentes del host)"));
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            continue;
        }
        item->setText(1, x.nombre);
        // The first usable row is preselected unless a later usable row's CUIT equals soloDigitos
        // of the last agent, in which case that row wins.
        if (!ultimo || soloDigitos(a.ultimo) == x.cuit)
            ultimo = item;
    }
    if (ultimo)
        lstAgentes_->setCurrentItem(ultimo);

    // Notices in order of precedence: missing host files, then a read problem, then no agents yet,
    // then the usual prompt.
    QString aviso;
    if (!a.hayArchivosDelHost)
        aviso = a.comoCrearlos;
    else if (!a.problema.isEmpty())
        aviso = QStringLiteral("No se pudo leer la lista de agentes: ") + a.problema;
    else if (a.conDatos.empty())
        aviso = QStringLiteral("Todavía no hay datos de ningún agente en esta instalación. Escriba la C.U.I.T. del agente, "
                               "tal como figura en el archivo de contribuyentes del host.");
    else
        aviso = QStringLiteral("Elija el agente con el que va a trabajar, o escriba la C.U.I.T. de otro.");
    lblAviso_->setText(aviso);
    // Without the host's files, only Reintentar (shown just then) and Salir remain usable.
    for (QWidget* w : std::initializer_list<QWidget*>{lstAgentes_, txtCuit_, cmdIngresar_})
        w->setEnabled(a.hayArchivosDelHost);
    cmdReintentar_->setVisible(!a.hayArchivosDelHost);
    // With an empty list and no error, the last agent is put back in the box. This also triggers
    // muestroOtro, so its name appears at once.
    if (a.hayArchivosDelHost && a.conDatos.empty() && a.problema.isEmpty() && !a.ultimo.isEmpty())
        txtCuit_->setText(a.ultimo);
    (lstAgentes_->topLevelItemCount() > 0 ? static_cast<QWidget*>(lstAgentes_) : txtCuit_)->setFocus();
}

void FrmAgentes::muestroOtro()
{
    if (!txtCuit_->text().isEmpty())
        lstAgentes_->setCurrentItem(nullptr);
    lblOtro_->clear();
    // The lookup runs only at exactly 11 digits as counted by soloDigitos; shorter input just
    // leaves the name cleared.
    if (soloDigitos(txtCuit_->text()).size() != 11)
        return;
    try {
        lblOtro_->setText(buscoContribuyente(paths_, txtCuit_->text()).nombre);
    } catch (const Error&) {
        // Any Error from the lookup is shown as "not in the file".
        lblOtro_->setText(QStringLiteral("No figura en el archivo de contribuyentes del host."));
    }
}

void FrmAgentes::ingreso()
{
    QString linea;
    // A non-blank box takes precedence over the list. Its lookup result's cuit field becomes the
    // line; on an Error the message is shown, focus returns to the box and the dialog stays open.
    if (!txtCuit_->text().trimmed().isEmpty()) {
        try {
            linea = buscoContribuyente(paths_, txtCuit_->text()).cuit;
        } catch (const Error& e) {
            msg::showError(this, e.message(), txtCuit_);
            return;
        }
    } else if (const QTreeWidgetItem* item = lstAgentes_->currentItem()) {
        linea = item->data(0, kLineaRole).toString();
    }
    // The line is empty when the box is blank and no row is current, or when the current row
    // carries no line.
    if (linea.isEmpty()) {
        msg::showInfo(this, QStringLiteral("Elija un agente de la lista o escriba su C.U.I.T."), txtCuit_);
        return;
    }
    // linea_ is set and the agent remembered before accept, so the caller can read linea() once
    // exec returns.
    linea_ = linea;
    ajustes_.recuerdoAgente(linea_);
    accept();
}

} // namespace velda

/*
 * Shows the welcome dialog. It owns a CMsgIni built on the system database, which supplies the
 * application name drawn by TituloSombreado and the message text. Salir, and Enter on anything but
 * the help button, run salir: it saves "don't show again" through NoMostrarMas when ticked, then
 * accepts, and a failure keeps the dialog open. The help button opens the Contenido topic under a
 * wait cursor. The window flags leave the title bar without a close button.
 */
#include "FrmInicioMensaje.h"

#include "Icono.h"
#include "forms/General.h"
#include "forms/ui/Ayuda.h"
#include "forms/ui/Icons.h"
#include "forms/ui/MsgLib.h"
#include "shell/MsgIni.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace velda {

namespace {
const QColor kAzulOscuro(0, 0, 128);
const QColor kGris(128, 128, 128);
} // namespace

TituloSombreado::TituloSombreado(QWidget* parent) : QWidget(parent)
{
    QFont f = font();
    f.setPixelSize(22);
    f.setBold(true);
    setFont(f);
}

void TituloSombreado::setText(const QString& t)
{
    texto_ = t;
    updateGeometry();
    update();
}

QSize TituloSombreado::sizeHint() const
{
    // The extra height leaves room for the shadow and the two rules. The text rectangle's bottom
    // is at h+3, so the rules span h+9 to h+12, which fits in h+14 with a pixel to spare.
    return QSize(fontMetrics().horizontalAdvance(texto_) + 16, fontMetrics().height() + 14);
}

void TituloSombreado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect r(4, 2, width() - 8, fontMetrics().height() + 2);
    p.setPen(kGris);
    // The shadow is drawn first, 2 px right and 1 px down, so the blue text painted over it hides
    // all but that offset edge.
    p.drawText(r.translated(2, 1), Qt::AlignLeft | Qt::AlignVCenter, texto_);
    p.setPen(kAzulOscuro);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, texto_);
    // The rules sit 6 px under the text rectangle: a 2 px dark blue band, then a 2 px grey one.
    const int y = r.bottom() + 6;
    p.fillRect(QRect(0, y, width(), 2), kAzulOscuro);
    p.fillRect(QRect(0, y + 2, width(), 2), kGris);
}

// msg_ is created in the initializer list because the constructor body immediately reads
// NombreAplicativo and Mensaje from it.
FrmInicioMensaje::FrmInicioMensaje(Database& sistema, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), msg_(std::make_unique<CMsgIni>(sistema))
{
    setObjectName(QStringLiteral("FrmInicioMensaje"));
    setWindowTitle(QStringLiteral("Bienvenido"));
    setWindowIcon(iconoAplicacion());
    setModal(true);
    ayuda::asigno(this, ayuda::Tema::Contenido);

    titulo_ = new TituloSombreado(this);
    titulo_->setText(msg_->NombreAplicativo);
    txtMensaje_ = new QTextBrowser(this);
    txtMensaje_->setFrameShape(QFrame::Panel);
    txtMensaje_->setFrameShadow(QFrame::Sunken);
    txtMensaje_->setPlainText(msg_->Mensaje);
    // With no focus, the message stays out of the tab chain, so Tab moves only among the checkbox
    // and the two buttons.
    txtMensaje_->setFocusPolicy(Qt::NoFocus);
    chkNoMostrar_ = new QCheckBox(QStringLiteral("No mostrar esta ventana cada vez que inicia el sistema"), this);
    chkNoMostrar_->setObjectName(QStringLiteral("chkNoMostrar"));

    auto boton = [this](const QString& tip, bool ayuda) {
        auto* b = new QToolButton(this);
        b->setIcon(ayuda ? iconoAyuda() : actionIcon(QStringLiteral("S")));
        b->setIconSize(QSize(32, 32));
        b->setToolTip(tip);
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    cmdAyuda_ = boton(QStringLiteral("Ver ayuda"), true);
    cmdAyuda_->setObjectName(QStringLiteral("cmdAyuda"));
    cmdSalir_ = boton(QStringLiteral("Salir y ejecutar el sistema"), false);
    cmdSalir_->setObjectName(QStringLiteral("cmdSalir"));
    connect(cmdAyuda_, &QToolButton::clicked, this, &FrmInicioMensaje::verAyuda);
    connect(cmdSalir_, &QToolButton::clicked, this, &FrmInicioMensaje::salir);

    auto* botones = new QHBoxLayout;
    botones->addWidget(chkNoMostrar_, 1);
    botones->addWidget(cmdAyuda_);
    botones->addWidget(cmdSalir_);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(16, 12, 16, 12);
    capa->addWidget(titulo_);
    capa->addWidget(txtMensaje_, 1);
    capa->addLayout(botones);

    setTabOrder(chkNoMostrar_, cmdAyuda_);
    setTabOrder(cmdAyuda_, cmdSalir_);
    setFixedSize(520, 330);
    // Salir starts with focus, so Enter leaves at once.
    cmdSalir_->setFocus();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(centroVentana(screen->availableGeometry(), size(), 2, 2));
}

// The destructor is defined here because deleting through unique_ptr needs CMsgIni to be a
// complete type.
FrmInicioMensaje::~FrmInicioMensaje() = default;

QString FrmInicioMensaje::titulo() const
{
    return titulo_->text();
}
QString FrmInicioMensaje::mensaje() const
{
    return txtMensaje_->toPlainText();
}

void FrmInicioMensaje::salir()
{
    // The choice is saved only when ticked. On an Error the message is shown and the dialog stays
    // open, so the user can retry or untick.
    if (chkNoMostrar_->isChecked()) {
        try {
            msg_->NoMostrarMas();
        } catch (const Error& e) {
            msg::showError(this, e.message());
            return;
        }
    }
    accept();
}

void FrmInicioMensaje::keyPressEvent(QKeyEvent* e)
{
    // Enter leaves the way the main button does; Esc leaves without saving the tick.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter on the help button opens help instead of leaving; on any other widget, including
        // the checkbox, it leaves.
        if (!cmdAyuda_->hasFocus())
            salir();
        else
            verAyuda();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FrmInicioMensaje::verAyuda()
{
    // A wait cursor is shown while ayuda::abro runs and is restored after it returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ayuda::abro(ayuda::Tema::Contenido);
    QApplication::restoreOverrideCursor();
}

} // namespace velda

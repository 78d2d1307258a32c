/*
 * Builds the scrolling user-guide page. sections() holds a fixed, ordered list of (title, body)
 * pairs. The constructor turns each pair into a titled Box holding a rich-text label. Each body is
 * HTML-escaped and wrapped in a div with an explicit line height, so it shows as plain text with
 * extra leading. The label and the box both take the section title as their object name, and a
 * final stretch keeps the boxes packed at the top.
 */
#include "ui/settings/HelpView.h"

#include "ui/controls/Box.h"
#include "ui/controls/WindowText.h"

#include <QScrollArea>
#include <QVBoxLayout>

// A function-local static is built on the first call and lives until the program exits. Every
// caller gets a reference to the same nine entries in the same order, and nothing is rebuilt on
// later calls.
const QList<QPair<QString, QString>>& HelpView::sections()
{
    static const QList<QPair<QString, QString>> list{
        {QStringLiteral("1 · Sipariş ve baskı"),
         QStringLiteral("New Order ile pencere açılır; Register Image ile fotoğrafları ekleyin (veya fotoğrafları ana "
                        "pencereye sürükleyin). Kişi / Ad Soyad ve Firma alanlarını doldurun, Preset List'ten preseti "
                        "seçin, adetleri − / + ile ayarlayın. Verify Image gerçek baskı yerleşimini gösterir; görünüm "
                        "1, 4 veya 6 fotoğraftır. Confirm siparişi baskı sırasına ekler, Taslak kaydet arşivde tutar.")},
        {QStringLiteral("2 · START / STOP"),
         QStringLiteral("Program açılınca START durumundadır: Confirm ile onaylanan siparişler sırayla basılır. STOP "
                        "yeni gönderimleri keser, mevcut işi duraklatmayı dener; tekrar START ile devam edilir. Belirsiz "
                        "bir gönderim (ör. kesilen USB) otomatik tekrarlanmaz. Seçili işte Pause / Resume, Öne al ve "
                        "Cancel düğmeleri vardır.")},
        {QStringLiteral("3 · Renk ve otomatik düzeltme"),
         QStringLiteral("Y / M / C kutusu: sol tık +, sağ tık −. Artı o rengin baskınlığını azaltır, eksi artırır; D "
                        "artı koyulaştırır. Fırça düğmesi Image Correction ekranını açar: kırpma (sığdır / kırp / "
                        "şablon, 90° ve 1° döndürme, kaydırma, yakınlaştırma), keskinlik, parlaklık, kontrast, "
                        "doygunluk, renkli / tek renk, güvenli otomatik renk / ışık (Standart, Portre, Manzara, Gün "
                        "batımı, Ters ışık, Gece…), seviye, etki, gürültü azaltma ve cilt yumuşatma. Darken Trimmed "
                        "Area kırpılan bölümü karartır. Kaynak dosya hiç değiştirilmez.")},
        {QStringLiteral("4 · Kâğıt ve rulo"),
         QStringLiteral("Settings → Edit Preset: ölçü, kenar (eksi değer kenarsız taşma), kâğıt türü, kalite, Crop / "
                        "Fit, otomatik 90° ve başlangıç renk değerleri. Takılı rulo alt çubuktan seçilir; uymayan "
                        "preset basılmaz. İsteyen stüdyo Basic Settings → Application Settings → Fiyat takibi ile "
                        "müşteri fiyatı ve tarifeleri açabilir (varsayılan kapalı).")},
        {QStringLiteral("5 · Reprint / Arşiv"),
         QStringLiteral("Firma, kişi, telefon, sipariş no veya dosya adıyla arayın; Türkçe karakter fark etmez "
                        "(cinaroz ornek). Tekrar baskı oluştur; fotoğrafı, adetleri, kırpma ve renk ayarlarını yeni "
                        "numaralı taslağa kopyalar, eski kayıt korunur.")},
        {QStringLiteral("6 · Summary"),
         QStringLiteral("Günlük baskı özeti: tamamlanan ve bekleyen sipariş / baskı adedi, günler arasında gezinme ve "
                        "CSV dökümü. Fiyat takibi açıksa satış, maliyet ve brüt kazanç da görünür.")},
        {QStringLiteral("7 · Yedekleme"),
         QStringLiteral("Settings → Arşiv / Tam Yedek / Geri Al. Tüm dosyalar Belgeler › Kirimat klasöründedir; "
                        "yedekler Yedekler alt klasörüne tarihli olarak alınır. .zip arşiv dosyası tek dosyalık "
                        "taşınabilir yedektir. Yeni bilgisayarda Yedeği geri al / birleştir ile alınır.")},
        {QStringLiteral("8 · Yazıcı"),
         QStringLiteral("Epson SL-D700 Linux sürücüsünü kurun, yazıcıyı USB ile bağlayın; program D700 kuyruğunu "
                        "kendisi bulur (Basic Settings → Application Settings'ten elle de seçilebilir). Printer Control "
                        "→ Printer Status mürekkep ve uyarıları, D700 Bakım Merkezi bakım işlemlerini gösterir.")},
        {QStringLiteral("9 · Güncelleme"),
         QStringLiteral("Yeni sürüm çıktığında ana ekranda mavi şerit belirir; Şimdi güncelle ile program kendini "
                        "günceller, veriler korunur.")},
    };
    return list;
}

// The outer layout has no margins, so the scroll area fills the whole widget. The page is built
// first and handed to the scroll area only at the end.
HelpView::HelpView(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With the vertical bar always shown, the viewport width stays the same when the content grows
    // taller than the window. The word-wrapped labels therefore don't reflow as sections are added
    // or the window is resized vertically.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With the horizontal bar off and setWidgetResizable on, the page always matches the viewport
    // width, so long body text wraps instead of scrolling sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the viewport nor the page paints a background, so the parent window's colour shows
    // through behind the boxes.
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(windowText(QStringLiteral("Kirimat — Kullanım"), 18, T::text, T::Weight::semibold));
    for (const auto& [title, body] : sections()) {
        QLabel* text = windowText(QString(), 12, T::text, T::Weight::regular, true);
        // Two pixels more between lines than the font's own line height.
        text->setTextFormat(Qt::RichText);
        const int lineHeight = text->fontMetrics().lineSpacing() + 2;
        // Escaping turns any <, > or & in a body into entities, so the div is the only markup the
        // label parses. Characters such as "→" and "·" pass through unchanged.
        text->setText(QStringLiteral("<div style=\"line-height: %1px\">").arg(lineHeight) + body.toHtmlEscaped()
                      + QStringLiteral("</div>"));
        // The label and its box share the title as object name, so a lookup by the title can reach
        // either one, and a search by name alone returns whichever it meets first.
        text->setObjectName(title);
        auto* box = new Box(title, text);
        box->setObjectName(title);
        layout->addWidget(box);
    }
    layout->addStretch(1);
    // setWidget comes after the layout is filled; from here the scroll area owns the page.
    scroll->setWidget(page);
}

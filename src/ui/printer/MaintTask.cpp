/*
 * Holds the fixed maintenance catalogue: three titled columns of three tasks each, built on first
 * call and returned by reference. Each task has a title, a subtitle, a short code word and a
 * detail text. The hash folds all four fields, as the defaulted equality compares all four, so
 * tasks can be keys of Qt hash containers.
 */
#include "ui/printer/MaintTask.h"

#include <QHashFunctions>

size_t qHash(const MaintTask& task, size_t seed)
{
    // qHashMulti folds the seed with each field in turn, so tasks that are equal hash alike.
    return qHashMulti(seed, task.title, task.subtitle, task.code, task.detail);
}

const QList<MaintColumn>& maintColumns()
{
    // A function-local static, built once on first call and thread-safe by C++ rules, living until
    // the program ends; callers hold references into it. The columns are head maintenance (codes
    // nozzle, diag, clean), settings (align, paper, env) and printer management (adjust, history,
    // admin). The detail texts say which steps use ink or paper and which are done in the maker's
    // tool rather than in this program.
    static const QList<MaintColumn> columns{
        {QStringLiteral("Kafa bakımı"),
         {{QStringLiteral("Püskürtme denetimi"), QStringLiteral("Otomatik denetim veya kontrol deseni"),
           QStringLiteral("nozzle"),
           QStringLiteral("Otomatik denetim, D700 nozullarını denetler ve gerekirse temizleme yapar (mürekkep "
                          "tüketebilir). Kontrol deseni ise yalnızca desen basar; sonucu gözle incelersiniz. "
                          "Kâğıt kullanır.")},
          {QStringLiteral("Teşhis amaçlı temizleme"), QStringLiteral("Otomatik denetim, gerekirse kafa temizliği"),
           QStringLiteral("diag"),
           QStringLiteral("Önce nozulları otomatik denetler. Tıkanma saptanırsa Epson'un temizleme komutu "
                          "uygulanır. Normal kafa temizleme mürekkep tüketir.")},
          {QStringLiteral("Zorunlu temizleme"), QStringLiteral("Normal / Güç seviyesi"), QStringLiteral("clean"),
           QStringLiteral("Denetim yapmadan doğrudan kafa temizler. Güç temizleme yüksek miktarda mürekkep ve "
                          "bakım kartuşu kapasitesi kullanır; bakım kartuşu dolmak üzereyken cihaz tarafından "
                          "engellenir.")}}},
        {QStringLiteral("Ayarlar"),
         {{QStringLiteral("Yazdırma kafası hizalama"), QStringLiteral("Keskinlik ve çizgi hizası"),
           QStringLiteral("align"),
           QStringLiteral("Hizalama deseni basılır. Desendeki en düzgün çizgi numarasını Epson aracında seçerek "
                          "hizalamayı tamamlarsınız.")},
          {QStringLiteral("Kâğıt ayarları"), QStringLiteral("Takılı rulo / kâğıt bilgisi"), QStringLiteral("paper"),
           QStringLiteral("Takılı rulo ve kâğıt bilgisi Epson sürücüsünün kendi ayar deposundadır. Bu ayar, baskı "
                          "öncesi programdaki rulo genişliği ile birlikte kontrol edilir.")},
          {QStringLiteral("Kullanım koşulları"), QStringLiteral("Uyarı sesi, güç tasarrufu, periyodik denetim"),
           QStringLiteral("env"),
           QStringLiteral("Uyarı sesi, güç tasarrufu ve periyodik püskürtme kontrolü cihazın kendi ayarlarıdır; "
                          "Epson aracındaki Kullanım Koşulları ekranından değiştirilir.")}}},
        {QStringLiteral("Yazıcı yönetimi"),
         {{QStringLiteral("Yazıcı ayarlama"), QStringLiteral("Besleme ve gri ayarı"), QStringLiteral("adjust"),
           QStringLiteral("Kâğıt besleme ve gri ayarı cihaz kalibrasyonudur. Değişiklikten önce mevcut değeri not "
                          "edin.")},
          {QStringLiteral("Geçmiş"), QStringLiteral("Bakım işlemi kaydı"), QStringLiteral("history"),
           QStringLiteral("Bu programdan yapılan bakım işlemleri aşağıda listelenir. Cihazın kendi bakım geçmişi "
                          "Epson aracındadır.")},
          {QStringLiteral("Yönetim"), QStringLiteral("Firmware, yazıcı kaydı ve kâğıt bilgisi"),
           QStringLiteral("admin"),
           QStringLiteral("Firmware, yazıcı kaydı ve medya tablosu işlemleri Epson aracında yapılır. Firmware "
                          "güncellemesi sırasında yazıcıyı kapatmayın ve USB'yi çıkarmayın.")}}},
    };
    // The same list on every call, so references taken earlier stay valid.
    return columns;
}

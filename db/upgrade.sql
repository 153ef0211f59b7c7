-- Ruvo Vavad: brings an office database made from an older db/schema.sql up
-- to this version. Every statement may run any number of times, so load it
-- after every update of the programs, and once after loading schema.sql
-- into a new database, as the account that created the database:
--
--   mariadb buro < db/upgrade.sql
--
-- What it adds stays as it is when it is already there (a retention changed
-- by hand is kept).

-- Who changed what (see schema.sql).
CREATE TABLE IF NOT EXISTS `degisiklik` (
  `NO`        BIGINT       NOT NULL AUTO_INCREMENT,
  `ZAMAN`     DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
  `SIRKOD`    VARCHAR(3),
  `KULLANICI` VARCHAR(40),
  `PROGRAM`   VARCHAR(10),
  `HESAP`     VARCHAR(150),
  `TABLO`     VARCHAR(30)  NOT NULL,
  `ANAHTAR`   VARCHAR(150),
  `ISLEM`     VARCHAR(12)  NOT NULL,
  `ALANLAR`   TEXT,
  `ESKI`      LONGTEXT,
  `YENI`      LONGTEXT,
  PRIMARY KEY (`NO`),
  KEY `degisiklik_zaman` (`ZAMAN`),
  KEY `degisiklik_anahtar` (`TABLO`, `ANAHTAR`),
  KEY `degisiklik_kullanici` (`KULLANICI`, `ZAMAN`)
) ENGINE=InnoDB;

-- Retention of the change history: rows older than `gun` days go, at most
-- 100,000 a call so that one call never holds the table long.
CREATE OR REPLACE PROCEDURE `degisiklik_temizle`(IN gun INT)
  DELETE FROM `degisiklik` WHERE gun > 0 AND `ZAMAN` < NOW() - INTERVAL gun DAY LIMIT 100000;

-- Once a night the server prunes what is older than ten years (3650 days).
-- Runs only on a server started with event_scheduler=ON (README). Another
-- retention:  ALTER EVENT degisiklik_saklama DO CALL degisiklik_temizle(1825);
CREATE EVENT IF NOT EXISTS `degisiklik_saklama`
  ON SCHEDULE EVERY 1 DAY STARTS CURRENT_DATE + INTERVAL 1 DAY + INTERVAL 3 HOUR
  DO CALL degisiklik_temizle(3650);

-- A history row's time and database account are the server's: whatever a
-- program sends for them, the row gets the server's clock (SYSDATE, which a
-- session's SET TIMESTAMP does not move) and the account it logged in with.
CREATE OR REPLACE TRIGGER `degisiklik_sunucu` BEFORE INSERT ON `degisiklik` FOR EACH ROW
  SET NEW.`ZAMAN` = SYSDATE(), NEW.`HESAP` = LEFT(USER(), 150);

-- The hearing calendar reads one lawyer's dates of a month through these.
CREATE INDEX IF NOT EXISTS `muvekkil_avukat_durusma` ON `muvekkil` (`AVUKAT`, `DURUSMATARIHI`);
CREATE INDEX IF NOT EXISTS `muvekkil_avukat_kesif` ON `muvekkil` (`AVUKAT`, `KESIFTARIHI`);
CREATE INDEX IF NOT EXISTS `muvekkil_avukat_arakarar` ON `muvekkil` (`AVUKAT`, `ARAKARARTARIHI`);

-- A permission list holds each menu item once (see schema.sql). Rows that an
-- older version created twice for one item are dropped, the first one kept.
ALTER IGNORE TABLE `yet` ADD UNIQUE KEY IF NOT EXISTS `yet_satir` (`KULLANICI`, `SIRKOD`, `MENUADI`);

-- The library's book number is unique, so that two cards adding books at
-- once never share a number. A database made before that has a plain
-- index and may hold books that share a number: one of them keeps it,
-- each other one gets a new number after the highest.
DELIMITER //
BEGIN NOT ATOMIC
  DECLARE yeni DOUBLE;
  IF EXISTS (SELECT 1 FROM information_schema.STATISTICS
             WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'kutuphane'
               AND INDEX_NAME = 'kutuphane_kodu' AND NON_UNIQUE = 1) THEN
    FOR cift IN (SELECT `KODU` AS kodu, COUNT(*) - 1 AS fazla FROM `kutuphane`
                 WHERE `KODU` IS NOT NULL GROUP BY `KODU` HAVING COUNT(*) > 1) DO
      FOR i IN 1 .. cift.fazla DO
        SET yeni = (SELECT MAX(`KODU`) + 1 FROM `kutuphane`);
        UPDATE `kutuphane` SET `KODU` = yeni WHERE `KODU` = cift.kodu LIMIT 1;
      END FOR;
    END FOR;
    ALTER TABLE `kutuphane` DROP INDEX `kutuphane_kodu`, ADD UNIQUE KEY `kutuphane_kodu` (`KODU`);
  END IF;
END //
DELIMITER ;

-- The permission template (the same rows as schema.sql): a row whose menu
-- item the template lacks is added, one it has stays as it is, so a
-- database made before the template came with the schema gets all of it.
INSERT INTO `yetkalip` (`SIRA`, `MENUADI`, `SAYISI`, `VIS`, `CAPTION`)
WITH `kalip` (`SIRA`, `MENUADI`, `SAYISI`, `VIS`, `CAPTION`) AS (VALUES
  (0, 'ANS', 16, 1, 'ANS'),
  (1, 'Geneltanmlar1', 11, 1, '&Tanımlar'),
  (2, 'DvizTrTanmlama1', 0, 1, 'Döviz Türü Tanımlama'),
  (3, 'DolarKurGirii1', 0, 1, 'Döviz  Kur Girişi'),
  (4, 'GmrkTanm1', 0, 0, 'Gümrük Tanımı'),
  (5, 'MarkaTanm1', 0, 0, 'Marka Tanımı'),
  (6, 'KABTanm1', 0, 0, 'KAB  Tanımı'),
  (7, 'GemiTanm1', 0, 0, 'Gemi Tanımı'),
  (8, 'AcenteTanm1', 0, 0, 'Acente Tanımı'),
  (9, 'EyayGnderenKurumTanm1', 0, 0, 'Eşyayı Gönderen  / Alan Kurum  Tanımı'),
  (10, 'DekontAklamaBilgisiTanm1', 0, 0, 'Dekont Açıklama Bilgisi Tanımı'),
  (11, 'Hizmet1', 0, 0, 'Hizmet Faturası Konu Tanımı'),
  (12, 'DepartmanTanm1', 0, 1, 'Departman Tanımı'),
  (13, 'CariKartlar1', 5, 1, '&Cari  Hesap Modülü'),
  (14, 'CariHesapBilgiGirileri1', 6, 1, 'Cari Hesap Tanımları'),
  (15, 'FirmalarnTantm1', 0, 1, '&Cari Hesap  Kartı Tanımı'),
  (16, 'FirmaGruplarTantma1', 0, 1, 'Cari  Hesap Grupları Tanımı'),
  (17, 'CariHesapHesapTrTanm1', 0, 1, 'Cari Hesap Hesap Türü Tanımı'),
  (18, 'CariHesapYerleimBilgisiTanm1', 0, 1, 'Cari Hesap Yerleşim Bilgisi Tanımı'),
  (19, 'SatcTanm1', 0, 1, 'Satış / Satın Alma Sorumluları Tanımı'),
  (20, 'CariHesapZiyaretekliTanm1', 0, 1, 'Cari  Hesap Ziyaret Şekli Tanımı'),
  (21, 'CariHesapAllemleri1', 0, 1, 'Cari Hesap Açılış İşlemleri'),
  (22, 'CariHesapDekontlemleri1', 3, 1, 'Cari Hesap Dekont İşlemleri'),
  (23, 'BorcDekontuGirii1', 0, 1, 'Borç Dekontu Girişi'),
  (24, 'AlacakDekontuGirii1', 0, 1, 'Alacak  Dekontu Girişi'),
  (25, 'Raporlar2', 5, 1, 'Raporlar'),
  (26, 'BorcDekontuListesi1', 0, 1, 'Borc Dekontu Listesi'),
  (27, 'AlacakDekontuListesi1', 0, 1, 'Alacak Dekontu Listesi'),
  (28, 'AnalizRapuru1', 0, 1, 'Acende Bazında  Analiz Rapuru'),
  (29, 'CariHesapBazndathalatRapuru1', 0, 1, 'Cari Hesap  Bazında İthalat Rapuru'),
  (30, 'CariHesapBazndahracatRapuru1', 0, 1, 'Cari Hesap  Bazında İhracat Rapuru'),
  (31, 'CARHESAPHAREKETLER1', 3, 1, '&Cari  Hesap İşlemleri'),
  (32, 'AlacakDekontu1', 0, 1, 'Alacak Dekontu Girişi'),
  (33, 'BorDekontu1', 0, 1, 'Borç    Dekontu Girişi'),
  (34, 'Raporlar7', 2, 1, 'Raporlar'),
  (35, 'BorDekontlarListesi1', 0, 1, 'Borç Dekontları Listesi'),
  (36, 'AlacakDekontListesi1', 0, 1, 'Alacak Dekont Listesi'),
  (37, 'Raporlar1', 7, 1, 'Raporlar'),
  (38, 'FirmalarnListesi1', 0, 1, '&Cari Hesap Listesi'),
  (39, 'rap1', 0, 1, 'Cari Hesap Bakiye Listesi'),
  (40, 'CariHesapEkstresi1', 0, 1, 'Cari Hesap &Ekstresi'),
  (41, 'ilemListesi1', 0, 1, 'Cari Hesap İşlem Listesi'),
  (42, 'ahsilatListesi1', 0, 1, 'Cari Hesap Tahsilat Listesi'),
  (43, 'demeListesi1', 0, 1, 'Cari Hesap Ödeme Listesi'),
  (44, 'CariHesapRiskBakiyesi1', 0, 1, 'Cari Hesap Risk Bakiyesi'),
  (45, 'StokTakip1', 3, 1, '&Stok Modülü'),
  (46, 'StokBilgiGirileri1', 4, 1, 'Stok Tanımları'),
  (47, 'StokMallarKayd1', 0, 1, 'Stok  Mal Kartı Tanımı'),
  (48, 'AmbarTanm1', 0, 1, 'Depo / Ambar Tanımı'),
  (49, 'rnGruplarTantma1', 0, 1, 'Stok &Grupları Tanımı'),
  (50, 'StokBirimTanm1', 0, 1, 'Stok Birim Tanımı'),
  (51, 'StokHareketleri1', 14, 1, '&Stok İşlemleri'),
  (52, 'Stoklemleri1', 0, 1, 'Stok İşlem Listesi'),
  (53, 'N9', 0, 0, '-'),
  (54, 'AlFiiHazrlama1', 0, 1, '&Açılış Fişi'),
  (55, 'N1', 0, 0, '-'),
  (56, 'StokHareketFii2', 0, 1, 'Stok Hareket Fişi (+)'),
  (57, 'StokHareketFii1', 0, 1, 'Stok Hareket Fişi (-)'),
  (58, 'N2', 0, 0, '-'),
  (59, 'StokSarfFii1', 0, 1, 'Stok Sarf Fişi (-)'),
  (60, 'StokFireFii1', 0, 1, 'Stok Fire Fişi (-)'),
  (61, 'N6', 0, 0, '-'),
  (62, 'AmbarDepoTransferi1', 0, 1, 'Ambar(Depo) Transferi'),
  (63, 'N7', 0, 0, '-'),
  (64, 'StokSairGiriFii1', 0, 1, 'Stok Sair Giriş Fişi (+)'),
  (65, 'StokSairkFii1', 0, 1, 'Stok Sair Çıkış Fişi (-)'),
  (66, 'ListeveRaporlar1', 12, 1, 'Raporlar'),
  (67, 'FiyatListesi1', 0, 1, 'Fiyat Listesi'),
  (68, 'KaytlStoklarnListesi1', 0, 1, 'Kayıtlı Mallar Listesi'),
  (69, 'GenelStokRapuru1', 0, 1, 'Genel Stok Rapuru (Ana Birim Bazında)'),
  (70, 'StokRaporuGirikToplamlar1', 0, 1, 'Depo Bazında Stok Raporu'),
  (71, 'StokBazndaSatRaporu2', 0, 1, 'İki Tarih Arasında Ürün  Bazında  Detaylı Rapor(Alış-Satış-İade)'),
  (72, 'SatokSatRaporu1', 0, 0, 'Stok Satış Raporu'),
  (73, 'StokGirikRaporu1', 0, 1, 'Stok Giriş Çıkış Raporu'),
  (74, 'StokAlSatRaporu1', 0, 1, 'Ayrıntılı Satış / Alış /  İade Raporu'),
  (75, 'StokDeerRaporu1', 0, 1, 'Stok Değer Raporu'),
  (76, 'StokBazndaSatRaporu1', 0, 1, 'Cari Hesap  Bazında Satış Hareketleri'),
  (77, 'StokBazndaAlRaporu1', 0, 1, 'Cari Hesap Bazında Alış  Hareketleri'),
  (78, 'StokKodunaGreSatHareketleri1', 0, 1, 'Stok   Hareketleri'),
  (79, 'rsaliye1', 4, 1, '&İrsaliye/Sipariş Modülü'),
  (80, 'rsaliye2', 7, 1, 'İrsaliye İşlemleri'),
  (81, 'rsaliyeListesi1', 0, 0, 'İrsaliye Listesi'),
  (82, 'N8', 0, 0, '-'),
  (83, 'Sat1', 0, 1, 'Satış İrsaliyesi Girişi'),
  (84, 'Satade2', 0, 1, 'Satış İade İrsaliyesi Girişi'),
  (85, 'Alrsaliyesi1', 0, 1, 'Alış İrsaliyesi Girişi'),
  (86, 'Satade1', 0, 1, 'Alış İade İrsaliyesi Girişi'),
  (87, 'Raporlar8', 1, 1, 'Raporlar'),
  (88, 'rsaliyeListesi2', 0, 1, 'İrsaliye Listesi'),
  (89, 'rsaliyleriFaturalatr1', 4, 1, 'İrsaliyeleri Faturalaştır'),
  (90, 'Sat2', 0, 1, 'Satış irsaliyesi /Alınan Sipariş '),
  (91, 'SatadersaliyesiFaturalatr1', 0, 1, 'Satış iade irsaliyesi'),
  (92, 'AlrsaliyesiFaturalatr1', 0, 1, 'Alış irsaliyesi'),
  (93, 'Aliadeirsaliyesi1', 0, 1, 'Alış iade irsaliyesi'),
  (94, 'N16', 0, 0, '-'),
  (95, 'StokSiparilemleri1', 6, 1, 'Sipariş İşlemleri'),
  (96, 'Siparilemleri1', 0, 1, 'Sipariş işlem Listesi'),
  (97, 'N10', 0, 0, '-'),
  (98, 'AlnanSipari1', 0, 1, 'Alınan Sipariş'),
  (99, 'VerilenSipari1', 0, 1, 'Verilen Sipariş'),
  (100, 'N11', 0, 0, '-'),
  (101, 'Raporlar3', 4, 1, 'Raporlar'),
  (102, 'SipariListesi1', 0, 1, 'Sipariş Listesi'),
  (103, 'SipariDkm1', 0, 1, 'Sipariş Dökümü'),
  (104, 'SiparilemleriListesi1', 0, 1, 'Sipariş İşlemleri  Listesi'),
  (105, 'SipariKarlama1', 0, 1, 'Sipariş Karşılama'),
  (106, 'Aktarmlemleri1', 1, 0, 'Aktarım &İşlemleri'),
  (107, 'FaturaModl1', 10, 1, '&Fatura Modülü'),
  (108, 'Faturalar1', 0, 1, 'Faturalar'),
  (109, 'N12', 0, 0, '-'),
  (110, 'SatFaturas1', 0, 1, 'Satış Faturası'),
  (111, 'AlFaturas1', 0, 1, 'Alış Faturası'),
  (112, 'SatadeFaturas1', 0, 1, 'Satış İade Faturası'),
  (113, 'AladeFaturas1', 0, 1, 'Alış İade Faturası'),
  (114, 'N13', 0, 0, '-'),
  (115, 'HizmetFaturalar1', 5, 1, 'Hizmet Faturaları'),
  (116, 'Faturalar2', 0, 1, 'Hizmet Faturalari'),
  (117, 'N15', 0, 0, '-'),
  (118, 'HizmetFaturas1', 0, 1, 'Kesilen Hizmet  Faturası Girişi'),
  (119, 'AlnanHizmetFaturasGirii1', 0, 1, 'Alınan Hizmet Faturası Girişi'),
  (120, 'MavirlikFaturasGirii1', 0, 0, 'Müşavirlik Faturası Girişi'),
  (121, 'N14', 0, 0, '-'),
  (122, 'N5', 2, 1, 'Raporlar'),
  (123, 'GiriFileriListesi1', 0, 1, ' Fatura Listesi  / KDV Listesi'),
  (124, 'HizmetFaturaListesiKDVRaporu1', 0, 1, 'Hizmet Fatura Listesi / KDV Raporu'),
  (125, 'SatModl1', 5, 1, 'Satı&ş Modülü'),
  (126, 'PerakendeSat1', 0, 1, 'Perakende Satış'),
  (127, 'HzlMamulFiyatDeitir1', 0, 1, 'Hızlı Mamul Fiyatı Değiştir'),
  (128, 'kiTarihArasSatBilgisiRapuru1', 0, 1, 'İki Tarih Arası Satış Bilgisi Raporu'),
  (129, 'kiTarihArasSatzeti1', 0, 1, 'İki Tarih Arası Satış Özeti'),
  (130, 'SipariHazrla1', 0, 1, 'Sipariş Hazırla'),
  (131, 'ekSenetTakip1', 2, 1, '&Çek Modülü'),
  (132, 'Firmaekleri1', 5, 1, '&Müşteri Çekleri'),
  (133, 'FirmaekleriGirii1', 0, 1, 'Müşteri Çek Giriş'),
  (134, 'CariHesabaekk1', 0, 1, 'Cari Hesaba Çek Çıkışı'),
  (135, 'ekkBankaTahsil1', 0, 1, 'Çek Çıkışı Banka Tahsile '),
  (136, 'CariHesabaklaneklerindemesi1', 0, 1, 'Cari Hesaba Çıkılan Çeklerin Ödemesi'),
  (137, 'Raporlar4', 10, 1, 'Raporlar'),
  (138, 'TahsilEdilecekekListesi1', 0, 1, 'Müşteri Çek Dökümü Çek Giriş Tarihine  Göre'),
  (139, 'VadeTarihineGreekler1', 0, 1, 'Müşteri Çek Dökümü Çek Vade Tarihine  Göre'),
  (140, 'TahsilEdilenekListesi1', 0, 1, 'Müşteri Çek Dökümü Tahsil Edilen Çekler'),
  (141, 'MteriekDkmptalEdilenler1', 0, 1, 'Müşteri Çek Dökümü İade Edilenler'),
  (142, 'MteriekDkmCiroEdilenekler1', 0, 1, 'Müşteri Çek Dökümü Ciro Edilen Çekler'),
  (143, 'MteriekDkmCirolueklerVadeTarihineGre1', 0, 1, 'Müşteri Çek Dökümü  Cirolu Çekler Vade Tarihine Göre'),
  (144, 'MteriekDkmdenmiCiroeklerListesi1', 0, 1, 'Müşteri Çek Dökümü  Ödenmiş Cirolu Çekler Listesi'),
  (145, 'MteriekDkmBankaTahsilineVerilenler1', 0, 1, 'Müşteri Çek Dökümü Banka Tahsiline Verilenler'),
  (146, 'MteriekDkmBankaTahsilineVerilenlerVadeTarihineGre1', 0, 1, 'Müşteri Çek Dökümü Banka Tahsiline Verilenler Vade Tarihine Göre'),
  (147, 'MteriekDkmBankadaTahsilEdilenler1', 0, 1, 'Müşteri Çek Dökümü Bankada Tahsil Edilenler'),
  (148, 'Verilenekler1', 2, 1, '&Kesilen Firma  Çekleri'),
  (149, 'VerileneklerinGirii1', 0, 1, 'Firma  Çek &Çıkış  (Cari Hesaba)'),
  (150, 'Raporlar5', 4, 1, 'Raporlar'),
  (151, 'denecekeklerinListesi1', 0, 1, 'Firma  Çek  Dökümü  Çek Çıkış Tarihine  Göre'),
  (152, 'VadeTari1', 0, 1, 'Firma  Çek  Dökümü  Çek Vade Tarihine  Göre'),
  (153, 'deneneklerinListesi1', 0, 1, 'Firma  Çek  Dökümü  Ödemesi Yapılan  Çekler'),
  (154, 'FirmaekDkmptalEdilenler1', 0, 1, 'Firma  Çek  Dökümü  İade Alınanlar'),
  (155, 'SenetModdl1', 2, 1, '&Senet Modülü'),
  (156, 'MteriSenetleri1', 2, 1, 'Müşteri  Senetleri'),
  (157, 'SenetGiri1', 0, 1, 'Müşteri Senet Girişi'),
  (158, 'ListeveRaporlar3', 5, 1, 'Raporlar'),
  (159, 'ahsilEdilecekSenetlerinListesi1', 0, 1, 'Müşteri Senet  Dökümü  Senet  Giriş Tarihine  Göre'),
  (160, 'VadeTarihineGreSenetListesi1', 0, 1, 'Müşteri Senet  Dökümü  Senet  Vade Tarihine  Göre'),
  (161, 'ahsilEdilenSenetlerinListesi1', 0, 1, 'Müşteri Senet  Dökümü  Tahsil Edilen Senetler'),
  (162, 'MteriekDkmptalEdilenler2', 0, 1, 'Müşteri Senet  Dökümü İade Edilenler'),
  (163, 'ahsilatListesiMteriSenetListesiPortfyde1', 0, 1, 'Tahsilat Listesi (Müşteri Senet Listesi  Portföyde Olanlar)'),
  (164, 'FirmaSenetleri1', 2, 1, 'Firma Senetleri'),
  (165, 'CariHesabaSenetk1', 0, 1, 'Firma  Senet &Çıkış  (Cari Hesaba)'),
  (166, 'ListeveRaporlar4', 5, 1, 'Raporlar'),
  (167, 'denecekSenetlerinListesi1', 0, 1, 'Firma  Senet  Dökümü  Senet Çıkış Tarihine  Göre'),
  (168, 'VadeTarihineGreSenetListesi2', 0, 1, 'Firma  Senet  Dökümü  Senet  Vade Tarihine  Göre'),
  (169, 'denenSenetlerinListesi1', 0, 1, 'Firma  Senet  Dökümü  Ödemesi Yapılan  Senetler'),
  (170, 'FirmaekDkmptalEdilenler2', 0, 1, 'Firma  Senet  Dökümü  İptal Alınanalar'),
  (171, 'demeListesiFirmaSenetListesiPortfydeOlanlar1', 0, 1, 'Ödeme Listesi (Firma Senet Listesi  Portföyde Olanlar)'),
  (172, 'BankaModl1', 4, 1, '&Banka Modülü'),
  (173, 'BankaTanm1', 0, 1, 'Banka Tanımı'),
  (174, 'BankaAl1', 0, 1, 'Banka Açılış İşlemleri'),
  (175, 'Bankalemleri1', 6, 1, 'Banka İşlemleri'),
  (176, 'GelenHavale1', 0, 1, 'Gelen Havale'),
  (177, 'GidenHavale1', 0, 1, 'Gönderilen  Havale'),
  (178, 'Yatrlan1', 0, 1, 'Bankaya Yatırılan'),
  (179, 'ekilen1', 0, 1, 'Bankadan Çekilen'),
  (180, 'BankadaBekleyenekleriTahsilET1', 0, 1, 'Bankada Bekleyen Müşteri Çek Tahsilatı'),
  (181, 'deneneklerinGirii1', 0, 1, 'Firma  Çek &Ödeme'),
  (182, 'ListeveRaporlar2', 5, 1, 'Raporlar'),
  (183, 'GelenHavaleListesi1', 0, 1, 'Gelen Havale Listesi'),
  (184, 'GnderilenHavaleListesi1', 0, 1, 'Gönderilen  Havale Listesi'),
  (185, 'YatrlanNakitHareketleriListesi1', 0, 1, 'Yatırılan Nakit Hareketleri Listesi'),
  (186, 'ekilenNakitHareketleriListesi1', 0, 1, 'Çekilen  Nakit Hareketleri Listesi'),
  (187, 'BankaHesap1', 0, 1, 'Banka Hesap Ekstresi'),
  (188, 'Kasalemleri1', 4, 1, '&Kasa Modülü'),
  (189, 'KasaTanm1', 0, 1, 'Kasa Tanımı'),
  (190, 'KasaAl1', 0, 1, 'Kasa Açılış İşlemleri'),
  (191, 'Kasalemleri2', 7, 1, 'Kasa İşlemleri'),
  (192, 'Tahsilatlarnlenmesi1', 0, 1, '&Tahsil  Fişi'),
  (193, 'SenetTahsili1', 0, 1, 'Müşteri Senet Tahsilatı Girişi'),
  (194, 'TahsilEdileneklerinGirii1', 0, 1, 'Müşteri Çek &Tahsili'),
  (195, 'KrediKartTahsilat2', 0, 1, 'Kredi Kartlı Tahsilat Girişi'),
  (196, 'demelerinlenmesi1', 0, 1, '&Tediye Fişi'),
  (197, 'SenetdemeGirii1', 0, 1, 'Firma  Senet &Ödeme'),
  (198, 'KrediKartldemek1', 0, 1, 'Kredi Kartlı Ödeme Çıkışı'),
  (199, 'Raporlar6', 5, 1, 'Raporlar'),
  (200, 'demelerinListesi1', 0, 1, '&Tediye Makbuzların Listesi'),
  (201, 'TahsilatlarnListesi1', 0, 1, '&Tahsilat Makbuzların Listesi'),
  (202, 'KrediKartTahsilatListesi1', 0, 1, 'Kredi Kartı ile  Yapılan Tahsilatların Listesi'),
  (203, 'KrediKartdemeListesi1', 0, 1, 'Kredi Kartı ile Yapılan  Ödemelerin Listesi'),
  (204, 'KasaEkstresi1', 0, 1, '&Kasa  Hesap Ekstresi'),
  (205, 'AnalizRaporlar1', 3, 1, '&Analiz Raporları'),
  (206, 'MteriSatZiyaretRaporu1', 0, 1, 'Müşteri Satış Ziyaret Raporu'),
  (207, 'DnemBazndaHareketGrmeyenMteriListesi1', 0, 1, 'Dönem Bazında Hareket Görmeyen Müşteri Listesi'),
  (208, 'SatRaporuFirmayaGreSatcyaGre1', 0, 1, 'Durum Raporu Cari Bazında (Satış/Alış/Satış İade/Alış İade)'),
  (209, 'retim1', 3, 0, '&Üretim Modülü'),
  (210, 'aksitliSat1', 1, 0, 'Taksit&li Satış'),
  (211, 'Pencere1', 2, 1, '&Pencere'),
  (212, 'N3', 0, 0, '-'),
  (213, 'N4', 0, 0, '-'),
  (214, 'Yardm1', 2, 0, '[&Yardım]')
)
SELECT * FROM `kalip`
 WHERE NOT EXISTS (SELECT 1 FROM `yetkalip` `y` WHERE `y`.`MENUADI` = BINARY `kalip`.`MENUADI`)
 ORDER BY `SIRA`;

-- Powers of attorney, fee contracts and contacts carry a row number of
-- their own (KAYITNO): their keys repeat, and a row edited on a screen is
-- written back to the row it came from. Existing rows are numbered in the
-- order the table holds them.
ALTER TABLE `vekaletname`
  ADD COLUMN IF NOT EXISTS `KAYITNO` INT NOT NULL AUTO_INCREMENT,
  ADD UNIQUE KEY IF NOT EXISTS `vekaletname_kayitno` (`KAYITNO`);
ALTER TABLE `sozlesme`
  ADD COLUMN IF NOT EXISTS `KAYITNO` INT NOT NULL AUTO_INCREMENT,
  ADD UNIQUE KEY IF NOT EXISTS `sozlesme_kayitno` (`KAYITNO`);
ALTER TABLE `adres`
  ADD COLUMN IF NOT EXISTS `KAYITNO` INT NOT NULL AUTO_INCREMENT,
  ADD UNIQUE KEY IF NOT EXISTS `adres_kayitno` (`KAYITNO`);

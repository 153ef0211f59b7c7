-- Ruvo Vavad: tables of the shared office database.
--
-- Load into an empty database created with
--   CREATE DATABASE name CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci;
-- The tables name no character set, so every text column inherits the
-- database's utf8mb4_turkish_ci (i/İ and ı/I stay apart, ş differs from s).
-- The server must run with lower_case_table_names=1: screens address tables
-- in other cases too (Sirket, YETKALIP).
--
-- Column order matters: screens copy rows column by column in table order,
-- so new columns go nowhere but at the end, and only when every reader of
-- "select *" is ready for them.

-- Companies (work spaces chosen at login); STOKKODUKONTROL holds the
-- early-warning day count of the date reminders.
CREATE TABLE `sirket` (
  `SIRKOD`          VARCHAR(3)   NOT NULL,
  `ADI`             VARCHAR(40),
  `TELEFON`         VARCHAR(40),
  `TELEFON1`        VARCHAR(40),
  `FAKS`            VARCHAR(40),
  `EMAIL`           VARCHAR(40),
  `WEB`             VARCHAR(40),
  `ADRES`           VARCHAR(100),
  `SEHIR`           VARCHAR(30),
  `VERGIDAIRESI`    VARCHAR(40),
  `VERGINO`         VARCHAR(12),
  `SSKNO`           VARCHAR(40),
  `ACIKLAMA`        VARCHAR(100),
  `DONEMBASLANGIC`  DATE,
  `DONEMBITIS`      DATE,
  `STOKKODUKONTROL` VARCHAR(20),
  `FORMAT`          VARCHAR(40),
  `FATURACIKTISI`   VARCHAR(10),
  `USER`            VARCHAR(15),
  `STOKUYARI`       VARCHAR(10),
  `CEKSENETUYARI`   VARCHAR(10),
  `PARA`            VARCHAR(100),
  `KASASTOK`        VARCHAR(10),
  PRIMARY KEY (`SIRKOD`)
) ENGINE=InnoDB;

-- Users of each company. SIFRE holds an Argon2id hash string
-- (crypto_pwhash_str); rows from older databases may still hold the typed
-- password itself. The 32 lower-case columns are "EVET"/"HAYIR" flags kept
-- for compatibility; nothing acts on them.
CREATE TABLE `user` (
  `KODU`                  VARCHAR(15)  NOT NULL,
  `ADI`                   VARCHAR(40),
  `SIFRE`                 VARCHAR(255),
  `YETKI`                 VARCHAR(1),
  `DURUM`                 VARCHAR(1),
  `SIRKOD`                VARCHAR(3)   NOT NULL,
  `cari`                  VARCHAR(10),
  `stok`                  VARCHAR(10),
  `alis`                  VARCHAR(10),
  `satis`                 VARCHAR(10),
  `perakendeiade`         VARCHAR(10),
  `perakende`             VARCHAR(10),
  `fis`                   VARCHAR(10),
  `ekstre`                VARCHAR(10),
  `borcalacak`            VARCHAR(10),
  `kasa`                  VARCHAR(10),
  `alisiade`              VARCHAR(10),
  `satisiade`             VARCHAR(10),
  `tahsilatgirisi`        VARCHAR(10),
  `odemegirisi`           VARCHAR(10),
  `mustericekgirisi`      VARCHAR(10),
  `musterisenetgirisi`    VARCHAR(10),
  `firmacekcikisi`        VARCHAR(10),
  `borcdekontugirisi`     VARCHAR(10),
  `alacakdekonturgirisi`  VARCHAR(10),
  `bakiyegorgirisi`       VARCHAR(10),
  `fiyatgorgiris`         VARCHAR(10),
  `bakiyegoster`          VARCHAR(10),
  `gunsonuraporu`         VARCHAR(10),
  `isletmedurumraporu`    VARCHAR(10),
  `satisozeti`            VARCHAR(10),
  `satiskarlilik`         VARCHAR(10),
  `senetraporu`           VARCHAR(10),
  `mustericekraporu`      VARCHAR(10),
  `firmacekraporu`        VARCHAR(10),
  `depobazindastokraporu` VARCHAR(10),
  `stokgiriscikisrapuru`  VARCHAR(10),
  `aylikanaliz`           VARCHAR(10),
  PRIMARY KEY (`SIRKOD`, `KODU`)
) ENGINE=InnoDB;

-- Case files, one per office number BURONO. BURONO is not unique in the
-- database: an office-number change may leave two rows with one number.
-- The three reminder dates are indexed for the daily reminder lists and the
-- hearing calendar's days, and with the lawyer for one lawyer's calendar;
-- the lists sort by the first client.
CREATE TABLE `muvekkil` (
  `BURONO`          VARCHAR(20),
  `MAHKEME`         VARCHAR(150),
  `KONUSU`          VARCHAR(200),
  `AVUKAT`          VARCHAR(100),
  `BUROARSIVNO`     VARCHAR(20),
  `DOSYA`           VARCHAR(30),
  `SOZVARYOK`       VARCHAR(10),
  `SOZTAR`          DATE,
  `SOZNO`           VARCHAR(20),
  `MAKVARYOK`       VARCHAR(10),
  `MAKNO`           VARCHAR(10),
  `MAKTAR`          DATE,
  `ICRAD`           VARCHAR(100),
  `ICRADNO`         VARCHAR(30),
  `ICRAACIKLAMA`    VARCHAR(200),
  `MUVEKILDURUMU`   VARCHAR(20),
  `MUVEKIL1`        VARCHAR(100),
  `MUVEKIL1ADRES`   VARCHAR(200),
  `MUVEKIL1SEMT`    VARCHAR(50),
  `MUVEKIL1TELEFON` VARCHAR(50),
  `MUVEKIL2`        VARCHAR(100),
  `MUVEKIL2ADRES`   VARCHAR(200),
  `MUVEKIL2SEMT`    VARCHAR(50),
  `MUVEKIL2TELEFON` VARCHAR(50),
  `MUVEKIL3`        VARCHAR(100),
  `MUVEKIL3ADRES`   VARCHAR(200),
  `MUVEKIL3SEMT`    VARCHAR(50),
  `MUVEKIL3TELEFON` VARCHAR(50),
  `KARSI1`          VARCHAR(100),
  `KARSI1ADRES`     VARCHAR(200),
  `KARSI1SEMT`      VARCHAR(50),
  `KARSI1TELEFON`   VARCHAR(50),
  `KARSI2`          VARCHAR(100),
  `KARSI2ADRES`     VARCHAR(200),
  `KARSI2SEMT`      VARCHAR(50),
  `KARSI2TELEFON`   VARCHAR(50),
  `KARSI3`          VARCHAR(100),
  `KARSI3ADRES`     VARCHAR(200),
  `KARSI3SEMT`      VARCHAR(50),
  `KARSI3TELEFON`   VARCHAR(50),
  `VEKIL1`          VARCHAR(100),
  `VEKIL1ADRES`     VARCHAR(200),
  `VEKIL1SEMT`      VARCHAR(50),
  `VEKIL1TELEFON`   VARCHAR(50),
  `VEKIL2`          VARCHAR(100),
  `VEKIL2ADRES`     VARCHAR(200),
  `VEKIL2SEMT`      VARCHAR(50),
  `VEKIL2TELEFON`   VARCHAR(50),
  `VEKIL3`          VARCHAR(100),
  `VEKIL3ADRES`     VARCHAR(200),
  `VEKIL3SEMT`      VARCHAR(50),
  `VEKIL3TELEFON`   VARCHAR(50),
  `ACIKLAMA`        VARCHAR(255),
  `ESASNO`          VARCHAR(20),
  `KARARNO`         VARCHAR(20),
  `KARARTARIHI`     DATE,
  `ARAKARARTARIHI`  DATE,
  `DAVATARIHI`      DATE,
  `DURUSMATARIHI`   DATE,
  `DURUSMASAATI`    TIME,
  `SMM1`            VARCHAR(20),
  `AUS1`            VARCHAR(20),
  `SMM2`            VARCHAR(20),
  `AUS2`            VARCHAR(20),
  `SMM3`            VARCHAR(20),
  `AUS3`            VARCHAR(20),
  `DOSYALAR`        LONGTEXT,
  `KESIFTARIHI`     DATE,
  `KESIFSAATI`      TIME,
  KEY `muvekkil_burono` (`BURONO`),
  KEY `muvekkil_muvekil1` (`MUVEKIL1`),
  KEY `muvekkil_durusma` (`DURUSMATARIHI`),
  KEY `muvekkil_kesif` (`KESIFTARIHI`),
  KEY `muvekkil_arakarar` (`ARAKARARTARIHI`),
  KEY `muvekkil_avukat_dosya` (`AVUKAT`, `DOSYA`),
  KEY `muvekkil_avukat_durusma` (`AVUKAT`, `DURUSMATARIHI`),
  KEY `muvekkil_avukat_kesif` (`AVUKAT`, `KESIFTARIHI`),
  KEY `muvekkil_avukat_arakarar` (`AVUKAT`, `ARAKARARTARIHI`)
) ENGINE=InnoDB;

-- The office's lawyers, offered on the case card; the same name may appear
-- twice.
CREATE TABLE `avukat` (
  `AVUKAT` VARCHAR(100)
) ENGINE=InnoDB;

-- File types ("Dosya Türü") offered on the case card.
CREATE TABLE `dosyaturu` (
  `TURU` VARCHAR(100)
) ENGINE=InnoDB;

-- Powers of attorney, one per office number BURONO. BURONO may repeat, so
-- KAYITNO, numbered by the server and never shown, names a row for good:
-- a row edited in a listing is written back to the row it came from.
CREATE TABLE `vekaletname` (
  `BURONO`     VARCHAR(20),
  `TCNO`       VARCHAR(255),
  `ADISOYADI`  VARCHAR(255),
  `ADRES`      VARCHAR(200),
  `SEMT`       VARCHAR(50),
  `TELEFON`    VARCHAR(50),
  `TARIHI`     DATE,
  `VERGIDNO`   VARCHAR(100),
  `NOTENO`     VARCHAR(40),
  `NOTLAR`     VARCHAR(255),
  `SOZLESMENO` VARCHAR(50),
  `SOZVARYOK`  VARCHAR(10),
  `DOSYALAR`   LONGTEXT,
  `YEVMIYENO`  VARCHAR(20),
  `KAYITNO`    INT          NOT NULL AUTO_INCREMENT,
  UNIQUE KEY `vekaletname_kayitno` (`KAYITNO`),
  KEY `vekaletname_burono` (`BURONO`),
  KEY `vekaletname_adisoyadi` (`ADISOYADI`)
) ENGINE=InnoDB;

-- Fee contracts, one per contract number (kept in BURONO); same layout as
-- the powers of attorney, KAYITNO included.
CREATE TABLE `sozlesme` (
  `BURONO`     VARCHAR(20),
  `TCNO`       VARCHAR(200),
  `ADISOYADI`  VARCHAR(150),
  `ADRES`      VARCHAR(200),
  `SEMT`       VARCHAR(50),
  `TELEFON`    VARCHAR(50),
  `TARIHI`     DATE,
  `VERGIDNO`   VARCHAR(100),
  `NOTENO`     VARCHAR(40),
  `NOTLAR`     VARCHAR(255),
  `SOZLESMENO` VARCHAR(50),
  `SOZVARYOK`  VARCHAR(10),
  `DOSYALAR`   LONGTEXT,
  `YEVMIYENO`  VARCHAR(20),
  `KAYITNO`    INT          NOT NULL AUTO_INCREMENT,
  UNIQUE KEY `sozlesme_kayitno` (`KAYITNO`),
  KEY `sozlesme_burono` (`BURONO`),
  KEY `sozlesme_adisoyadi` (`ADISOYADI`)
) ENGINE=InnoDB;

-- Self-employment (fee) receipts, one per receipt number SMMNO.
CREATE TABLE `smm` (
  `MAHKEME`       VARCHAR(100),
  `EESASNO`       VARCHAR(50),
  `YESASNO`       VARCHAR(50),
  `KAPANISTARIHI` DATE,
  `MUVVEKIL`      VARCHAR(100),
  `KARSITARAF`    VARCHAR(100),
  `AVUKAT`        VARCHAR(100),
  `TARIH`         DATE,
  `SMMNO`         VARCHAR(50),
  `TUTAR`         DOUBLE,
  KEY `smm_smmno` (`SMMNO`),
  KEY `smm_muvvekil` (`MUVVEKIL`)
) ENGINE=InnoDB;

-- Promissory notes handed in for collection, one per note number KODU.
CREATE TABLE `senettakip` (
  `KODU`                DOUBLE,
  `TARIH`               DATE,
  `TESLIMEDEN`          VARCHAR(255),
  `TESLIMALAN`          VARCHAR(255),
  `SENEDINALACAKLISI`   VARCHAR(255),
  `SENEDINBORCLUSU`     VARCHAR(255),
  `SENEDINMIKTARI`      DOUBLE,
  `SENEDINTESLIMTARIHI` DATE,
  `SENEDINTURU`         VARCHAR(100),
  `DOSYALAR`            LONGTEXT,
  KEY `senettakip_kodu` (`KODU`)
) ENGINE=InnoDB;

-- The office's law library; KODU is the book's record number (highest + 1),
-- unique so that two cards adding books at once never share a number.
CREATE TABLE `kutuphane` (
  `KODU`          DOUBLE,
  `SIRAKODU`      VARCHAR(15),
  `BRANS`         VARCHAR(50),
  `KITAPADI`      VARCHAR(100),
  `YAZARI`        VARCHAR(50),
  `YILI`          VARCHAR(20),
  `VARYOK`        VARCHAR(10),
  `EMANETVERILEN` VARCHAR(100),
  UNIQUE KEY `kutuphane_kodu` (`KODU`)
) ENGINE=InnoDB;

-- Address book contacts; GRUPADI holds a group name from `grup`. Names may
-- repeat: KAYITNO, numbered by the server and never shown, names a row.
CREATE TABLE `adres` (
  `ADISOYADI` VARCHAR(150),
  `ADRES`     VARCHAR(200),
  `SEMT`      VARCHAR(50),
  `GRUPADI`   VARCHAR(100),
  `TELEFON`   VARCHAR(50),
  `TELEFON1`  VARCHAR(50),
  `TELEFON2`  VARCHAR(50),
  `TELEFON3`  VARCHAR(50),
  `TELEFON4`  VARCHAR(50),
  `TELEFON5`  VARCHAR(50),
  `TELEFON6`  VARCHAR(50),
  `KAYITNO`   INT          NOT NULL AUTO_INCREMENT,
  UNIQUE KEY `adres_kayitno` (`KAYITNO`),
  KEY `adres_adisoyadi` (`ADISOYADI`),
  KEY `adres_grupadi` (`GRUPADI`, `ADISOYADI`)
) ENGINE=InnoDB;

-- Address-book groups; the column is named AVUKAT for historical reasons
-- and holds the group name.
CREATE TABLE `grup` (
  `AVUKAT` VARCHAR(100)
) ENGINE=InnoDB;

-- Per-user menu permission lists of the administration tool, one list per
-- (KULLANICI, SIRKOD), rows in template order (SIRA). A list holds each menu
-- item once: two administrators opening a new list at once create one.
CREATE TABLE `yet` (
  `SIRKOD`    VARCHAR(3),
  `KULLANICI` SMALLINT,
  `MENUADI`   VARCHAR(255),
  `DURUM`     SMALLINT,
  `SAYISI`    SMALLINT,
  `VIS`       SMALLINT,
  `CAPTION`   VARCHAR(150),
  `SIRA`      SMALLINT,
  `YAZDIRMA`  VARCHAR(1),
  `SILME`     VARCHAR(1),
  `DUZENLEME` VARCHAR(1),
  `IPTAL`     VARCHAR(1),
  `RESERVED`  VARCHAR(1),
  UNIQUE KEY `yet_satir` (`KULLANICI`, `SIRKOD`, `MENUADI`),
  KEY `yet_liste` (`KULLANICI`, `SIRKOD`, `SIRA`)
) ENGINE=InnoDB;

-- Template of the permission lists: the administration menu in pre-order,
-- SIRA 0 being the root "ANS".
CREATE TABLE `yetkalip` (
  `SIRA`    SMALLINT,
  `MENUADI` VARCHAR(80),
  `SAYISI`  SMALLINT,
  `VIS`     SMALLINT,
  `CAPTION` VARCHAR(150),
  KEY `yetkalip_sira` (`SIRA`)
) ENGINE=InnoDB;

-- The template itself: 215 rows, 185 of them shown. upgrade.sql adds the
-- same rows to a database that lacks them; keep the two lists equal.
INSERT INTO `yetkalip` (`SIRA`, `MENUADI`, `SAYISI`, `VIS`, `CAPTION`) VALUES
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
  (214, 'Yardm1', 2, 0, '[&Yardım]');

-- Who changed what: one row for every insert, update and delete the programs
-- make on the tables above, written in the same transaction as the change.
-- ZAMAN and HESAP (the database account and the machine it connected from)
-- come from the server; SIRKOD and KULLANICI are the login of the office
-- client, or for the administration tool the computer's login name.
-- ANAHTAR holds the row's key (key columns joined by " / "); ALANLAR the
-- changed columns; ESKI and YENI JSON objects of their old and new values
-- (an insert has no ESKI, a delete no YENI). A password column is named in
-- ALANLAR but its values are never copied here.
-- The office client's account may only add and read rows (README); rows
-- older than the retention set in db/upgrade.sql are pruned by the server.
CREATE TABLE `degisiklik` (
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

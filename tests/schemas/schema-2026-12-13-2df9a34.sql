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
-- The three reminder dates are indexed for the daily reminder lists; the
-- lists sort by the first client.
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
  KEY `muvekkil_avukat_dosya` (`AVUKAT`, `DOSYA`)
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

-- Powers of attorney, one per office number BURONO.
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
  KEY `vekaletname_burono` (`BURONO`),
  KEY `vekaletname_adisoyadi` (`ADISOYADI`)
) ENGINE=InnoDB;

-- Fee contracts, one per contract number (kept in BURONO); same layout as
-- the powers of attorney.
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

-- Address book contacts; GRUPADI holds a group name from `grup`.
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
  KEY `adres_adisoyadi` (`ADISOYADI`),
  KEY `adres_grupadi` (`GRUPADI`, `ADISOYADI`)
) ENGINE=InnoDB;

-- Address-book groups; the column is named AVUKAT for historical reasons
-- and holds the group name.
CREATE TABLE `grup` (
  `AVUKAT` VARCHAR(100)
) ENGINE=InnoDB;

-- Per-user menu permission lists of the administration tool, one list per
-- (KULLANICI, SIRKOD), rows in template order (SIRA).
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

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

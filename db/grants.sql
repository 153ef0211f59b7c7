-- Ruvo Vavad: the database rights of the programs' two accounts, table by
-- table, for every table of the current database. It prints GRANT and
-- REVOKE statements; the administrator runs them:
--
--   mariadb -N buro -e "SET @istemci = 'buro', @yonetim = 'buroyonetim', @makine = '%';
--                       SOURCE db/grants.sql" | mariadb buro
--
-- @istemci  the office client's account (kadrion, the server.mdb of the
--           office's machines): reads every table; adds, changes and
--           deletes case files and register rows; adds to the change history;
--           only reads the companies, users and permission lists (sirket,
--           user, yet, yetkalip), so that whoever reads that server.mdb can
--           change neither a password nor a right.
-- @yonetim  the administration tool's account (tavrin, a server.mdb of its
--           own): reads every table; writes sirket, user, yet and yetkalip;
--           adds to the change history.
-- @makine   the host part of both accounts ('%' when not set).
-- A variable left unset skips that account. Neither account may change or
-- delete a history row. The REVOKE statements take back what an earlier,
-- wider grant gave on the same table; a right granted database-wide
-- (ON buro.*) is not touched: revoke that by hand (README).
SELECT CONCAT(s.verb, ' ', s.rights, ' ON `', REPLACE(DATABASE(), '`', '``'), '`.`', s.tablo, '` ',
              IF(s.verb = 'GRANT', 'TO ', 'FROM '), QUOTE(s.hesap), '@', QUOTE(COALESCE(@makine, '%')), ';')
  FROM (
    SELECT t.TABLE_NAME AS tablo, a.hesap, a.sira, v.verb, v.sira AS vsira,
           CASE
             WHEN v.verb = 'GRANT' AND a.rol = 'istemci' THEN
               CASE WHEN t.TABLE_NAME IN ('sirket', 'user', 'yet', 'yetkalip') THEN 'SELECT'
                    WHEN t.TABLE_NAME = 'degisiklik' THEN 'SELECT, INSERT'
                    ELSE 'SELECT, INSERT, UPDATE, DELETE' END
             WHEN v.verb = 'GRANT' THEN
               CASE WHEN t.TABLE_NAME IN ('sirket', 'user', 'yet', 'yetkalip') THEN 'SELECT, INSERT, UPDATE, DELETE'
                    WHEN t.TABLE_NAME = 'degisiklik' THEN 'SELECT, INSERT'
                    ELSE 'SELECT' END
             WHEN a.rol = 'istemci' THEN
               CASE WHEN t.TABLE_NAME IN ('sirket', 'user', 'yet', 'yetkalip') THEN 'INSERT, UPDATE, DELETE'
                    WHEN t.TABLE_NAME = 'degisiklik' THEN 'UPDATE, DELETE'
                    ELSE NULL END
             ELSE
               CASE WHEN t.TABLE_NAME IN ('sirket', 'user', 'yet', 'yetkalip') THEN NULL
                    WHEN t.TABLE_NAME = 'degisiklik' THEN 'UPDATE, DELETE'
                    ELSE 'INSERT, UPDATE, DELETE' END
           END AS rights
      FROM information_schema.TABLES t
      JOIN (SELECT 'istemci' AS rol, @istemci AS hesap, 1 AS sira
            UNION ALL SELECT 'yonetim', @yonetim, 2) a ON a.hesap IS NOT NULL AND a.hesap <> ''
      JOIN (SELECT 'GRANT' AS verb, 1 AS sira UNION ALL SELECT 'REVOKE', 2) v
     WHERE t.TABLE_SCHEMA = DATABASE() AND t.TABLE_TYPE = 'BASE TABLE'
  ) s
 WHERE s.rights IS NOT NULL
 ORDER BY s.sira, s.tablo, s.vsira;

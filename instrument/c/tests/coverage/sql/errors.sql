SELECT 1/0, abs(-5), round(2.567, 2), coalesce(NULL, 'd'), nullif(3, 3), iif(1 > 2, 'a', 'b');
SELECT CASE WHEN x % 3 = 0 THEN 'fizz' ELSE x END FROM (SELECT 3 AS x UNION SELECT 4 UNION SELECT 9);
CREATE TABLE e(k TEXT); SELECT * FROM nosuch;

-- The sample database: customers, their orders and the lines of each order. Every value
-- is computed from the row numbers, so each build makes the very same rows.
-- A statement ends with a semicolon at the end of a line.

CREATE TABLE customers (
  id INTEGER PRIMARY KEY,
  name VARCHAR(60) NOT NULL,
  city VARCHAR(40),
  country VARCHAR(40),
  balance NUMERIC(12, 2),
  since DATE,
  notes TEXT,
  logo IMAGE
);

CREATE TABLE orders (
  id INTEGER PRIMARY KEY,
  customer_id INTEGER NOT NULL REFERENCES customers (id),
  order_date DATE NOT NULL,
  status VARCHAR(12) NOT NULL,
  total NUMERIC(12, 2),
  remarks TEXT
);

CREATE TABLE order_lines (
  id INTEGER PRIMARY KEY,
  order_id INTEGER NOT NULL REFERENCES orders (id),
  line_no INTEGER NOT NULL,
  product VARCHAR(60) NOT NULL,
  quantity INTEGER NOT NULL,
  unit_price NUMERIC(10, 2) NOT NULL,
  attachment BLOB
);

CREATE TEMP TABLE prefix (k INTEGER, word VARCHAR(20));
INSERT INTO prefix VALUES (0, 'Alpine'), (1, 'Baltic'), (2, 'Cedar'), (3, 'Delta'), (4, 'Ember'), (5, 'Fjord'),
  (6, 'Granite'), (7, 'Harbor');

CREATE TEMP TABLE suffix (k INTEGER, word VARCHAR(20));
INSERT INTO suffix VALUES (0, 'Traders'), (1, 'Supplies'), (2, 'Works'), (3, 'Foods'), (4, 'Textiles');

CREATE TEMP TABLE town (k INTEGER, city VARCHAR(40), country VARCHAR(40));
INSERT INTO town VALUES (0, 'Oslo', 'Norway'), (1, 'Turku', 'Finland'), (2, 'Gdansk', 'Poland'),
  (3, 'Porto', 'Portugal'), (4, 'Lyon', 'France'), (5, 'Graz', 'Austria'), (6, 'Ghent', 'Belgium');

CREATE TEMP TABLE product (k INTEGER, name VARCHAR(60), price NUMERIC(10, 2));
INSERT INTO product VALUES (0, 'Paper, A4, 500 sheets', 4.90), (1, 'Toner cartridge', 61.50),
  (2, 'Ring binder', 2.35), (3, 'Desk lamp', 24.00), (4, 'Label roll', 7.80), (5, 'Stapler', 9.95),
  (6, 'Envelopes, C5, 100', 6.40), (7, 'Whiteboard marker set', 5.20);

INSERT INTO customers (id, name, city, country, balance, since, notes)
  SELECT p.k * 5 + s.k + 1, p.word || ' ' || s.word, t.city, t.country,
         ((p.k * 5 + s.k) * 7919 % 100000) / 100.0,
         date('2018-01-01', '+' || ((p.k * 5 + s.k) * 53 % 2000) || ' days'),
         CASE (p.k * 5 + s.k) % 4
           WHEN 0 THEN 'Prefers delivery in the morning.'
           WHEN 1 THEN 'Invoices by post, not by mail.'
         END
  FROM prefix p, suffix s, town t
  WHERE t.k = (p.k * 5 + s.k) % 7
  ORDER BY 1;

INSERT INTO orders (id, customer_id, order_date, status)
  WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 160)
  SELECT i, i * 17 % 40 + 1, date('2023-01-02', '+' || (i * 3) || ' days'),
         CASE i % 4 WHEN 0 THEN 'open' WHEN 1 THEN 'shipped' WHEN 2 THEN 'invoiced' ELSE 'paid' END
  FROM n;

INSERT INTO order_lines (order_id, line_no, product, quantity, unit_price)
  SELECT o.id, l.n, p.name, (o.id * l.n) % 9 + 1, p.price
  FROM orders o,
       (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3) l,
       product p
  WHERE l.n <= 1 + o.id % 3 AND p.k = (o.id + l.n * 3) % 8
  ORDER BY o.id, l.n;

UPDATE orders SET total = (SELECT sum(quantity * unit_price) FROM order_lines WHERE order_id = orders.id);

UPDATE orders SET remarks = 'Deliver to the side entrance.' WHERE id % 10 = 0;

-- The customers in the order a list grouped by country prints them.
CREATE VIEW customers_by_country AS SELECT * FROM customers ORDER BY country, name;

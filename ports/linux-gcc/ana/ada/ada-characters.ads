--  Package Ada.Characters (reference manual A.3.1).
package Ada.Characters is
   pragma Pure (Characters);
end Ada.Characters;

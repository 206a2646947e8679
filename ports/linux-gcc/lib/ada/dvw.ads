--  The root of the Ada runtime packages of the linux-gcc port.
package DVW is
   pragma Pure;
end DVW;

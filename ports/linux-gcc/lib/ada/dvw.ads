--  The root of the Ada runtime packages of the linux-gcc port.
pragma Ada_95;
package DVW is
   pragma Pure;
end DVW;

with Bounded;
package Int_Bounded is new Bounded (Integer, 8);

with Gen_Store;
package Store_Inst is new Gen_Store (Integer);

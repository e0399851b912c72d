| The two statements that pass values to and from the platform's hooks.

| $AE HOOK3 E E E: calls the hook R_040c86 with D0 = the second value, D1 = the first, D2 = the third.
| The hook returns into the statement loop.
	at	0x42748
R_042748:
	bsr.w	R_045eba
	move.w	d7,-(a7)
	bsr.w	R_045eba
	move.w	d7,-(a7)
	bsr.w	R_045eba
	move.w	d7,d2
	move.w	(a7)+,d0
	move.w	(a7)+,d1
	bra.w	0x40c86
| HOOKGET's third store, a call like the first two.
E_042762:
	bsr.w	R_0422ee
	rts

| $AF HOOKGET D D D: calls the hook R_040c88 and stores the words it leaves in D0, D1 and D2 into the three
| destinations in that order. The hook changes nothing, so D0 is what the statement loop left there:
| this statement's entry of statement_table. The second and third values wait on the stack.
R_042768:
	bsr.w	0x40c88
	movem.w	d1-d2,-(a7)
	move.w	d0,d7
	bsr.w	R_0422ee
	move.w	(a7)+,d7
	bsr.w	R_0422ee
	move.w	(a7)+,d7
	bra.b	E_042762

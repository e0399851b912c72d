| Statements that write inline bytes into the instance record, and two that evaluate operands only.

| $91 POKE6 w16 O, bytes(6): the six inline bytes go to A6+O to A6+O+5.
	at	0x45d42
R_045d42:
	move.w	(a3)+,d0
	lea	0(a6,d0.w),a0
	moveq	#5,d1
1:	move.b	(a3)+,(a0)+
	dbra	d1,1b
	rts

| $92 SETHDR2 b8 b8: the two bytes of the instance's tag (-$22, -$21).
	at	0x45d56
R_045d56:
	move.b	(a3)+,-0x22(a6)
	move.b	(a3)+,-0x21(a6)
	rts

| $82 IGNORE2 E E: evaluates two operands and keeps nothing of them but the last value in D7.
R_045d60:
	bsr.w	R_045eba
	bsr.w	R_045eba
	rts

| $34 IGNORE1 E: evaluates one operand and keeps nothing of it but its value in D7.
R_045d6a:
	bsr.w	R_045eba
	rts

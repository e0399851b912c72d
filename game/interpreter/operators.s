| The numeric operators, codes $42-$5E. Each reads its right operand through R_045eb8, which first moves
| the left value from D7 to D6, and leaves the result in D7's low word. No precedence: the operators of
| an expression apply from left to right. Comparisons are signed and give $FFFF or 0.

| $42 AND
	at	0x461b2
R_0461b2:
	bsr.w	R_045eb8
	and.w	d6,d7
	rts

| $44 OR
R_0461ba:
	bsr.w	R_045eb8
	or.w	d6,d7
	rts

| $46 XOR
R_0461c2:
	bsr.w	R_045eb8
	eor.w	d6,d7
	rts

| $48 XNOR
R_0461ca:
	bsr.w	R_045eb8
	eor.w	d6,d7
	not.w	d7
	rts

| $4A EQ
	at	0x461d4
R_0461d4:
	bsr.w	R_045eb8
	cmp.w	d7,d6
	beq.b	1f
	clr.w	d7
	rts
1:	move.w	#0xffff,d7
	rts

| $4C NE
	at	0x461e8
R_0461e8:
	bsr.w	R_045eb8
	cmp.w	d7,d6
	bne.b	1f
	clr.w	d7
	rts
1:	move.w	#0xffff,d7
	rts

| $4E LE
	at	0x461fc
R_0461fc:
	bsr.w	R_045eb8
	cmp.w	d7,d6
	ble.b	1f
	clr.w	d7
	rts
1:	move.w	#0xffff,d7
	rts

| $50 GE
	at	0x46210
R_046210:
	bsr.w	R_045eb8
	cmp.w	d7,d6
	bge.b	1f
	clr.w	d7
	rts
1:	move.w	#0xffff,d7
	rts

| $52 LT
	at	0x46224
R_046224:
	bsr.w	R_045eb8
	cmp.w	d7,d6
	blt.b	1f
	clr.w	d7
	rts
1:	move.w	#0xffff,d7
	rts

| $54 GT
	at	0x46238
R_046238:
	bsr.w	R_045eb8
	cmp.w	d7,d6
	bgt.b	1f
	clr.w	d7
	rts
1:	move.w	#0xffff,d7
	rts

| $56 PLUS
	at	0x4624c
R_04624c:
	bsr.w	R_045eb8
	add.w	d6,d7
	rts

| $58 MINUS: the difference in D6 as well.
R_046254:
	bsr.w	R_045eb8
	sub.w	d7,d6
	move.w	d6,d7
	rts

| $5A MOD: signed division of the left value, sign-extended to 32 bits, by the right one; D7 takes the
| remainder in its low word and the quotient in its high word, D6 the quotient in its low word. A right
| value of 0 raises the divide-by-zero exception at the division.
R_04625e:
	bsr.w	R_045eb8
	ext.l	d6
E_046264:
	divs.w	d7,d6
	move.l	d6,d7
	swap	d7
	rts

| $5C DIV: the quotient, in D6 and D7.
R_04626c:
	bsr.w	R_045eb8
	ext.l	d6
E_046272:
	divs.w	d7,d6
	move.w	d6,d7
	rts

| $5E MUL: the whole signed 32-bit product in D7.
R_046278:
	bsr.w	R_045eb8
	muls.w	d6,d7
	rts

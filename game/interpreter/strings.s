| String operands and the small numeric items beside them. A text lives in one of three 256-byte
| buffers, at most 255 characters and a NUL; g_string_buffers names the current one (the value of the
| last string item), the second (the left operand of a string operator while its right item runs) and
| the store source. Items never move a text from one buffer to another to pass it on: they exchange the
| pointers.
|
| SPUSH keeps a text on the evaluation stack: the text and its NUL with its first byte at A4, a zero pad
| byte above the NUL when the two together are odd, so A4 stays even. LEFT, RIGHT and MID take their
| text back from there, SRECALL brings it back as the left operand of the next string operator.
|
| Every text these items write stays inside its buffer: a cut or a join that would pass 255 characters
| ends there.

| $78 HOOKVAL1: the platform's first value, 3000, in D7 and D0.
	at	0x463e0
R_0463e0:
	bsr.w	R_040f46
	move.w	d0,d7
	rts

| $7C LEFT: the text on the stack, cut after its first D7 AND $FF characters (D7 keeps that count), so
| that 256 gives the empty text.
R_0463e8:
	bsr.w	R_046646
	andi.w	#0xff,d7
	movea.l	g_string_buffers.l,a0
	clr.b	0(a0,d7.w)
	rts

| $7E RIGHT: the last D7 characters of the text on the stack, moved to the start of the buffer; all of
| it for a count at or above its length. A negative count keeps nothing.
R_0463fc:
	bsr.w	R_046646
	movea.l	g_string_buffers.l,a1
	movea.l	a1,a0
1:	tst.b	(a0)+
	bne.b	1b
	subq.l	#1,a0				| the NUL
	tst.w	d7
	bmi.b	3f
	suba.w	d7,a0
	cmpa.l	a1,a0
	bhi.b	3f
	movea.l	a1,a0
3:	move.b	(a0)+,(a1)+
	bne.b	3b
	rts

| $80 MID: from the text on the stack, with the start pushed after it, up to D7 characters from that
| start (counted from 0), moved to the start of the buffer. D7 counts unsigned and 0 stands for 65,536,
| so 0 or any count past the end gives the rest of the text; at most 255 characters are kept.
	.org	0x4642a
R_04642a:
|@ check check_eval_pop
	move.w	(a4)+,d0			| the start
	bsr.w	R_046646
	movea.l	g_string_buffers.l,a1
	lea	0(a1,d0.w),a0
	move.w	d7,d1
	subq.w	#1,d1
	cmpi.w	#254,d1
	bls.b	1f
	move.w	#254,d1
1:	addq.w	#1,d1
	bra.w	E_046656			| copy at most D1 characters and a NUL

| $82 LEN: the characters before the NUL of the current text.
R_04644e:
	movea.l	g_string_buffers.l,a0
	moveq	#0,d7
1:	tst.b	(a0)+
	beq.b	2f
	addq.w	#1,d7
	bra.b	1b
2:	rts

| $9A VAL: the number the current text starts with: an optional '-', then '$' and hexadecimal digits
| (either case) or decimal digits, up to the first other byte. The word wraps without a check. Also
| number input's reader. D0, D1 and A0 change.
	.org	0x46464
R_046464:
	movea.l	g_string_buffers.l,a0
	moveq	#0,d7
	moveq	#0,d1				| positive
	cmpi.b	#'-',(a0)
	bne.b	1f
	addq.l	#1,a0
	moveq	#-1,d1
1:	cmpi.b	#'$',(a0)
	bne.b	5f
	addq.l	#1,a0
2:	moveq	#0,d0				| hexadecimal
	move.b	(a0)+,d0
	subi.b	#'0',d0
	cmpi.b	#9,d0
	bls.b	3f
	move.b	-1(a0),d0
	andi.b	#0xdf,d0			| either case
	subi.b	#'A',d0
	cmpi.b	#5,d0
	bhi.b	7f
	addi.b	#10,d0
3:	lsl.w	#4,d7
	add.w	d0,d7
	bra.b	2b
5:	moveq	#0,d0				| decimal
	move.b	(a0)+,d0
	subi.b	#'0',d0
	cmpi.b	#9,d0
	bhi.b	7f
	mulu.w	#10,d7
	add.w	d0,d7
	bra.b	5b
7:	tst.w	d1
	beq.b	8f
	neg.w	d7
8:	rts

| $84 ASC: the first byte of the current text, 0 for the empty text.
	.org	0x464f8
R_0464f8:
	movea.l	g_string_buffers.l,a0
	moveq	#0,d7
	move.b	(a0),d7
	rts

| $86 STR: the current text := D7 in signed decimal.
R_046504:
	move.w	d7,d0
	movea.l	g_string_buffers.l,a0
	bra.w	R_0426cc

| $9E CHR: the current text := the low byte of D7 (the empty text for 0).
	.org	0x46512
R_046512:
	movea.l	g_string_buffers.l,a0
	move.b	d7,(a0)+
	clr.b	(a0)
	rts

| $9C EXISTS: -1 when the file that the current text names exists (dos can lock it), else 0.
R_04651e:
	movea.l	g_string_buffers.l,a0
	bsr.w	R_041502
	beq.b	1f
	moveq	#0,d7
	rts
1:	moveq	#-1,d7
	rts

| $A0 DRIVE: 'a', 'b' or 'c' in either case selects drive 0, 1 or 2 through the drive hook and stays
| as it was unless the hook refuses (then 0); '?' asks the hook which drive is selected and answers 'A',
| 'B' or 'C' (0 for anything else); any other value gives 0 and the hook is not called.
	.org	0x46536
R_046536:
	moveq	#0,d0
	cmpi.w	#'a',d7
	beq.b	1f
	cmpi.w	#'A',d7
	beq.b	1f
	moveq	#1,d0
	cmpi.w	#'b',d7
	beq.b	1f
	cmpi.w	#'B',d7
	beq.b	1f
	moveq	#2,d0
	cmpi.w	#'c',d7
	beq.b	1f
	cmpi.w	#'C',d7
	beq.b	1f
	cmpi.w	#'?',d7
	beq.b	2f
	moveq	#0,d7
	rts
1:	bsr.w	R_041848
	tst.w	d0
	bpl.b	3f
	moveq	#0,d7
3:	rts
2:	moveq	#-1,d0
	bsr.w	R_041848
	moveq	#0,d7
	cmpi.w	#2,d0
	bhi.b	4f				| negative or no drive of the three
	moveq	#'A',d7
	add.w	d0,d7
4:	rts

| $A2 DRAWMODEQ: the byte after the pen's draw mode, which nothing writes.
	.org	0x465d2
R_0465d2:
	moveq	#0,d7
	move.b	g_pen_spare.l,d7
	rts

| $A4 HOOKVAL2: the platform's second value, 100, in D7 and D0.
R_0465dc:
	bsr.w	R_040f4c
	move.w	d0,d7
	rts

| Compares the second text (left) with the current one (right): Z set when they count as equal, which
| they also do when the left text ends where the right one goes on; otherwise N and V of the first pair
| of bytes that differ, left minus right as signed bytes, for the signed branches. D0, A0 and A1 change.
R_0465e4:
	movea.l	g_string_buffers+4.l,a0
	movea.l	g_string_buffers.l,a1
1:	move.b	(a0)+,d0
	beq.b	2f
	cmp.b	(a1)+,d0
	beq.b	1b
2:	rts

| Pushes the current text on the evaluation stack: the pad byte first when the text and its NUL are
| odd, then the NUL and the text from its last byte to its first. D0 and A0 are kept.
	.org	0x46616
R_046616:
	movem.l	d0/a0,-(a7)
	movea.l	g_string_buffers.l,a0
1:	tst.b	(a0)+
	bne.b	1b
	move.l	a0,d0
	sub.l	g_string_buffers.l,d0		| the text and its NUL
|@ check check_eval_push_text
	btst	#0,d0
	beq.b	2f
	clr.b	-(a4)
2:	move.b	-(a0),-(a4)
	subq.w	#1,d0
	bne.b	2b
	movem.l	(a7)+,d0/a0
	rts

| Pops a text from the evaluation stack into the current buffer, its NUL included, and the pad byte
| after it when A4 is left odd. D0 and A0 are kept.
	.org	0x46646
R_046646:
	move.l	a0,-(a7)
	movea.l	g_string_buffers.l,a0
	bsr.w	E_04669c
	movea.l	(a7)+,a0
	rts

| Copies the text at A0 with its NUL to A1, at most D1.w characters: a longer text is cut there and
| ended with a NUL, so a cut or a join never runs past its buffer. Leaves Z set; D1, A0 and A1 change.
E_046656:
	move.b	(a0)+,(a1)+
	dbeq	d1,E_046656
	beq.b	1f
	clr.b	-(a1)
1:	rts

| The same into the second buffer; D0 is kept, A0 changes.
	.org	0x46696
R_046696:
	movea.l	g_string_buffers+4.l,a0
| The same into the buffer at A0.
E_04669c:
|@ check check_eval_pop_text
	move.l	d0,-(a7)
1:	move.b	(a4)+,(a0)+
	bne.b	1b
	move.w	a4,d0
	btst	#0,d0
	beq.b	2f
	addq.l	#1,a4				| the pad byte
2:	move.l	(a7)+,d0
	rts

| $96 SPUSH: the current text onto the evaluation stack; it stays current.
	.org	0x466b2
R_0466b2:
	bra.w	R_046616

| $98 SRECALL: the text pushed last becomes the second text, the left operand of the string operator
| this item is the right item of, and the current text is the one the operator moved aside.
	.org	0x466b8
R_0466b8:
	movem.l	g_string_buffers.l,d0-d1
	exg	d0,d1
	movem.l	d0-d1,g_string_buffers.l
	bra.w	R_046696

| The string comparisons: $8A STREQ, $8C STRNE, $8E STRLE, $90 STRGE, $92 STRLT, $94 STRGT E. The
| current text is the left operand, the next item the right one; D7 := -1 when the relation holds, else
| 0.
	.org	0x466d2
R_0466d2:
	bsr.w	R_045ec6
	bsr.w	R_0465e4
	beq.b	1f
	moveq	#0,d7
	rts
1:	moveq	#-1,d7
	rts

	.org	0x466e8
R_0466e8:
	bsr.w	R_045ec6
	bsr.w	R_0465e4
	bne.b	1f
	moveq	#0,d7
	rts
1:	moveq	#-1,d7
	rts

	.org	0x466fe
R_0466fe:
	bsr.w	R_045ec6
	bsr.w	R_0465e4
	ble.b	1f
	moveq	#0,d7
	rts
1:	moveq	#-1,d7
	rts

	.org	0x46714
R_046714:
	bsr.w	R_045ec6
	bsr.w	R_0465e4
	bge.b	1f
	moveq	#0,d7
	rts
1:	moveq	#-1,d7
	rts

	.org	0x4672a
R_04672a:
	bsr.w	R_045ec6
	bsr.w	R_0465e4
	blt.b	1f
	moveq	#0,d7
	rts
1:	moveq	#-1,d7
	rts

	.org	0x46740
R_046740:
	bsr.w	R_045ec6
	bsr.w	R_0465e4
	bgt.b	1f
	moveq	#0,d7
	rts
1:	moveq	#-1,d7
	rts

| $88 CONCAT E: the current text followed by the next item's, as the current text; the second buffer
| keeps the right operand. The join stops at 255 characters.
	.org	0x46756
R_046756:
	bsr.w	R_045ec6
	movem.l	g_string_buffers.l,a0-a1	| the right text, the left one
	move.w	#255,d1
1:	tst.b	(a1)+
	dbeq	d1,1b				| D1: room left for the right text
	tst.w	d1
	bmi.b	2f
	subq.l	#1,a1				| the left text's NUL
	bsr.w	E_046656
2:	lea	g_string_buffers.l,a0		| the joined text becomes current
	move.l	(a0)+,d0
	move.l	(a0),-(a0)
	move.l	d0,4(a0)
	rts
	.org	0x46788
